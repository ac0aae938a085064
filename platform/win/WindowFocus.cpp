// Keyboard focus and enabling.
#include "win/WindowDisplay.h"

#include "WindowHost.h"
#include "WindowState.h"
#include "win/Window.h"

#include <QApplication>

HWND SetFocus(HWND hWnd) {
    const HWND hWndOld = GetFocus();
    if (QWidget* pClient = HostClientWidget(hWnd))
        pClient->setFocus();
    return hWndOld;
}

HWND GetFocus() {
    if (!HostHasGui())
        return nullptr;
    for (const QWidget* pWidget = QApplication::focusWidget(); pWidget;
         pWidget = pWidget->parentWidget()) {
        for (const auto& [hWnd, pState] : DisplayStates()) {
            if (pState->m_pWidget && pState->m_pWidget->GetClientArea() == pWidget)
                return hWnd;
        }
    }
    return nullptr;
}

namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        return true;
    default:
        return false;
    }
}

// A disabled top-level window keeps its look and loses only its input, as an owner under a
// dialog does on the original system; Qt's own disabling would gray every widget in it. So
// the user's input to any widget of such a window is dropped here, before the widget sees it.
class CDisabledWindowFilter : public QObject {
protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        if (!IsUserInput(pEvent->type()) || !pObject->isWidgetType())
            return false;
        const auto* pTop = dynamic_cast<const CQtWindow*>(static_cast<QWidget*>(pObject)->window());
        return pTop && !IsWindowEnabled(pTop->GetWindow());
    }
};

} // namespace

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    CDisplayState* pState = DisplayState(hWnd);
    if (!pState)
        return FALSE;
    const BOOL bWasDisabled = pState->m_bDisabled;
    pState->m_bDisabled = !bEnable;
    if (!pState->m_pWidget)
        return bWasDisabled;
    if (pState->m_dwStyle & WS_CHILD)
        pState->m_pWidget->setEnabled(bEnable != FALSE);
    else if (!bEnable)
        InstallApplicationFilter<CDisabledWindowFilter>();
    return bWasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
    const CDisplayState* pState = DisplayState(hWnd);
    return pState && !pState->m_bDisabled;
}
