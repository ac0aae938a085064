// Creating, placing, sizing and showing the widgets of windows.
#include "win/WindowDisplay.h"

#include "WindowHost.h"
#include "WindowState.h"
#include "win/Window.h"

#include <QApplication>
#include <QScreen>

#include <algorithm>

namespace {

void ShowTopLevel(CQtWindow* pWidget, int nCmdShow) {
    if (nCmdShow == SW_SHOWMINIMIZED) {
        pWidget->showMinimized();
        return;
    }
    // Showing a window activates it, as on the original system: a dialog takes the keys at
    // once, whether or not a window manager would have given it the focus.
    pWidget->show();
    pWidget->activateWindow();
}

// Some window managers offer to minimise any window, whatever it asked for, and minimising a
// dialog there takes its owner along, which leaves the whole program out of sight. A window
// that asked for no minimise box (a dialog of ours, or one of Qt's own) comes straight back.
class CUnminimizeFilter : public QObject {
protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        if (pEvent->type() != QEvent::WindowStateChange || !pObject->isWidgetType())
            return false;
        auto* pWidget = static_cast<QWidget*>(pObject);
        if (pWidget->isWindow() && pWidget->isMinimized() &&
            !pWidget->windowFlags().testFlag(Qt::WindowMinimizeButtonHint))
            pWidget->setWindowState(pWidget->windowState() & ~Qt::WindowMinimized);
        return false;
    }
};

} // namespace

std::unordered_map<HWND, std::unique_ptr<CDisplayState>>& DisplayStates() {
    static std::unordered_map<HWND, std::unique_ptr<CDisplayState>> states;
    return states;
}

CDisplayState* DisplayState(HWND hWnd) {
    auto it = DisplayStates().find(hWnd);
    return it == DisplayStates().end() ? nullptr : it->second.get();
}

bool HostHasGui() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void HostCreateWindow(HWND hWnd, HWND hWndParent, DWORD dwStyle, LPCSTR lpszName, int x, int y,
                      int nWidth, int nHeight) {
    auto pState = std::make_unique<CDisplayState>();
    pState->m_dwStyle = dwStyle;
    pState->m_strText = lpszName ? lpszName : "";
    pState->m_bVisible = (dwStyle & WS_VISIBLE) != 0;
    const bool bChild = (dwStyle & WS_CHILD) != 0;
    if (!bChild && (x == CW_USEDEFAULT || nWidth == CW_USEDEFAULT)) {
        // The system's default place and size: most of the screen, as the original gave.
        QRect rcScreen(0, 0, 1024, 768);
        if (HostHasGui() && QGuiApplication::primaryScreen())
            rcScreen = QGuiApplication::primaryScreen()->availableGeometry();
        x = rcScreen.left() + rcScreen.width() / 16;
        y = rcScreen.top() + rcScreen.height() / 16;
        nWidth = rcScreen.width() * 3 / 4;
        nHeight = rcScreen.height() * 3 / 4;
    }
    pState->m_rcWindow = RECT{x, y, x + nWidth, y + nHeight};
    if (HostHasGui()) {
        QWidget* pParent = bChild ? HostClientWidget(hWndParent) : nullptr;
        if (!bChild)
            InstallApplicationFilter<CUnminimizeFilter>();
        auto* pWidget = new CQtWindow(hWnd, pParent, dwStyle);
        // A window made while one of Qt's own modal dialogs is up (a file dialog asking for
        // help) would be blocked below it; it takes its place above instead.
        if (!bChild && QApplication::activeModalWidget())
            pWidget->setWindowModality(Qt::ApplicationModal);
        pWidget->setGeometry(ToQRect(pState->m_rcWindow));
        // Qt shows a child with its parent unless it was hidden on purpose.
        if (!pState->m_bVisible)
            pWidget->hide();
        if (!bChild)
            pWidget->setWindowTitle(QString::fromUtf8(pState->m_strText.c_str()));
        pState->m_pWidget = pWidget;
    }
    DisplayStates()[hWnd] = std::move(pState);
}

void HostShowCreatedWindow(HWND hWnd) {
    const CDisplayState* pState = DisplayState(hWnd);
    if (pState && pState->m_pWidget && pState->m_bVisible)
        pState->m_pWidget->show();
}

void HostDestroyWindow(HWND hWnd) {
    HostDestroyWindowMenu(hWnd);
    auto it = DisplayStates().find(hWnd);
    if (it == DisplayStates().end())
        return;
    delete it->second->m_pWidget.data();
    DisplayStates().erase(it);
}

QWidget* HostClientWidget(HWND hWnd) {
    const CDisplayState* pState = DisplayState(hWnd);
    return pState && pState->m_pWidget ? pState->m_pWidget->GetClientArea() : nullptr;
}

QWidget* HostWindowWidget(HWND hWnd) {
    const CDisplayState* pState = DisplayState(hWnd);
    return pState ? pState->m_pWidget.data() : nullptr;
}

BOOL GetClientRect(HWND hWnd, RECT* lpRect) {
    const CDisplayState* pState = DisplayState(hWnd);
    if (!pState)
        return FALSE;
    if (pState->m_pWidget) {
        const QWidget* pClient = pState->m_pWidget->GetClientArea();
        *lpRect = RECT{0, 0, pClient->width(), pClient->height()};
        return TRUE;
    }
    const RECT& rc = pState->m_rcWindow;
    *lpRect = RECT{0, 0, rc.right - rc.left, rc.bottom - rc.top};
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, RECT* lpRect) {
    const CDisplayState* pState = DisplayState(hWnd);
    if (!pState)
        return FALSE;
    *lpRect = pState->m_pWidget ? ToRect(pState->m_pWidget->geometry()) : pState->m_rcWindow;
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL) {
    CDisplayState* pState = DisplayState(hWnd);
    if (!pState)
        return FALSE;
    pState->m_rcWindow = RECT{x, y, x + nWidth, y + nHeight};
    if (pState->m_pWidget) {
        // A window the user cannot resize, such as a dialog, still takes the size its program
        // gives it.
        QWidget* pWidget = pState->m_pWidget;
        if (pWidget->isWindow() && pWidget->minimumSize() == pWidget->maximumSize())
            pWidget->setFixedSize(nWidth, nHeight);
        pWidget->setGeometry(x, y, nWidth, nHeight);
        return TRUE;
    }
    SendMessage(hWnd, WM_SIZE, 0, MAKELPARAM(nWidth, nHeight));
    return TRUE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    CDisplayState* pState = DisplayState(hWnd);
    if (!pState)
        return FALSE;
    const BOOL bWasVisible = pState->m_bVisible;
    pState->m_bVisible = nCmdShow != SW_HIDE;
    if (pState->m_pWidget) {
        if (nCmdShow == SW_HIDE)
            pState->m_pWidget->hide();
        else if (pState->m_dwStyle & WS_CHILD)
            pState->m_pWidget->show();
        else
            ShowTopLevel(pState->m_pWidget, nCmdShow);
    }
    return bWasVisible;
}

BOOL IsWindowVisible(HWND hWnd) {
    for (HWND h = hWnd; h; h = GetParent(h)) {
        const CDisplayState* pState = DisplayState(h);
        if (!pState || !pState->m_bVisible)
            return FALSE;
    }
    return TRUE;
}

BOOL BringWindowToTop(HWND hWnd) {
    QWidget* pWidget = HostWindowWidget(hWnd);
    if (!pWidget)
        return DisplayState(hWnd) != nullptr;
    pWidget->raise();
    pWidget->activateWindow();
    return TRUE;
}

UINT GetWheelScrollLines() {
    return HostHasGui() ? static_cast<UINT>(std::max(QApplication::wheelScrollLines(), 0)) : 3;
}

BOOL IsIconic(HWND hWnd) {
    const CDisplayState* pState = DisplayState(hWnd);
    return pState && pState->m_pWidget && pState->m_pWidget->isMinimized();
}
