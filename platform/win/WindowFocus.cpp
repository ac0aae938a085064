// Keyboard focus and enabling.
#include "win/WindowDisplay.h"

#include "WindowHost.h"
#include "WindowState.h"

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

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    CDisplayState* pState = DisplayState(hWnd);
    if (!pState)
        return FALSE;
    const BOOL bWasDisabled = pState->m_bDisabled;
    pState->m_bDisabled = !bEnable;
    if (pState->m_pWidget)
        pState->m_pWidget->setEnabled(bEnable != FALSE);
    return bWasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
    const CDisplayState* pState = DisplayState(hWnd);
    return pState && !pState->m_bDisabled;
}
