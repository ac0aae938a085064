// Private to platform/afx: the Qt buttons that show a toolbar on the screen.
#pragma once

#include "core/String.h"
#include "win/WinTypes.h"

#include <QPixmap>
#include <memory>
#include <vector>

class QHBoxLayout;
class QToolButton;
class QWidget;
class CToolBar;

class CToolBarButtons {
public:
    CToolBarButtons(CToolBar* pBar, QWidget* pBarWidget);
    ~CToolBarButtons();

    struct CButtonText {
        CString m_strName;   // what screen readers call the button
        CString m_strPrompt; // what they describe it with
    };

    // One entry per id; ID_SEPARATOR entries become gaps.
    void Build(const std::vector<UINT>& arrIDs, const std::vector<CButtonText>& arrTexts,
               const QPixmap& strip);
    void SetEnabled(int nIndex, bool bEnabled);
    // The index of the button (enabled or not) at a point of the bar, else -1.
    int ButtonAt(POINT pt) const;

    static QPixmap RemapStripColours(const QPixmap& strip, const QWidget* pWidget);

private:
    class CReleaseFilter;

    CToolBar* m_pBar;
    QWidget* m_pBarWidget;
    QHBoxLayout* m_pLayout;
    std::vector<QWidget*> m_arrItems;
    std::unique_ptr<CReleaseFilter> m_pReleaseFilter;
};
