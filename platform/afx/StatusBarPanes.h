// Private to platform/afx: the labels that show a status bar's panes on the screen.
#pragma once

#include "core/String.h"
#include "win/WinTypes.h"

#include <QFont>
#include <QString>

#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QTimer;
class QWidget;

class CStatusBarPanes {
public:
    struct CPaneLook {
        CString m_strText;
        bool m_bStretch;
        bool m_bBorder;
        bool m_bShowText;
    };

    explicit CStatusBarPanes(QWidget* pBar);
    ~CStatusBarPanes();

    void Build(const std::vector<CPaneLook>& arrPanes);
    void SetTextShown(int nIndex, const CString& strText, bool bShown);
    int Height() const;
    // The width a fixed pane needs for its text.
    int TextWidth(const CString& strText) const;

    static QFont StatusFont();

    // Puts the texts written since the last refresh into the labels now.
    void ShowPendingTexts();

private:
    QWidget* m_pBar;
    QHBoxLayout* m_pLayout;
    QTimer* m_pRefresh;
    std::vector<QLabel*> m_arrLabels;
    std::vector<std::optional<QString>> m_arrPending;
};
