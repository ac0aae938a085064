// Private to platform/win: the Qt widgets that show one window. The outer widget holds the
// non-client parts (menu bar, scroll bars) around the client area, which paints through the
// window procedure and queues the input it receives.
#pragma once

#include "win/Gdi.h"

#include <QWidget>

class QGridLayout;
class QKeyEvent;
class QMenuBar;
class QScrollBar;
class QWheelEvent;

// Queues a Qt key event as the key message (WM_KEYDOWN / WM_KEYUP, or their WM_SYS forms with
// Alt) for hWnd and records the key state it reports. Keys without a virtual-key code are
// dropped.
void PostKeyMessage(HWND hWnd, UINT message, const QKeyEvent* pEvent);

class CQtClientArea : public QWidget {
public:
    CQtClientArea(HWND hWnd, QWidget* pParent);

    HWND GetWindow() const { return m_hWnd; }

    COLORREF m_crBack; // the button face colour until the window sets its own

protected:
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void keyReleaseEvent(QKeyEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;

private:
    void PostMouse(UINT message, QMouseEvent* pEvent);

    HWND m_hWnd;
};

class CQtWindow : public QWidget {
public:
    CQtWindow(HWND hWnd, QWidget* pParent, DWORD dwStyle);

    HWND GetWindow() const { return m_hWnd; }
    CQtClientArea* GetClientArea() const { return m_pClient; }
    QScrollBar* GetScrollBar(int nBar) const;
    void SetMenuBar(QMenuBar* pMenuBar);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    bool event(QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    // The wheel over a scroll bar turns for the window, as over its client area.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    void ConnectScrollBar(QScrollBar* pBar, UINT message);

    HWND m_hWnd;
    bool m_bBorder;
    QGridLayout* m_pLayout;
    CQtClientArea* m_pClient;
    QScrollBar* m_pHorzBar = nullptr;
    QScrollBar* m_pVertBar = nullptr;
};
