// The main frame's part in help: F1 and help mode.
#include "afx/FrameWnd.h"

#include "afx/ControlBar.h"
#include "afx/WinApp.h"
#include "win/Capture.h"
#include "win/Cursor.h"
#include "win/Menu.h"
#include "win/Window.h"

void CFrameWnd::OnHelp() {
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    if (const UINT nID = m_nIDMenuItem) {
        // The help window takes over from the menu, which would otherwise stay open over it.
        ::EndMenu();
        pApp->WinHelp(HID_BASE_COMMAND + nID);
        return;
    }
    pApp->WinHelp(HID_BASE_RESOURCE + m_nIDHelp);
}

void CFrameWnd::OnContextHelp() {
    if (m_bHelpMode)
        return;
    m_bHelpMode = TRUE;
    m_nIDBeforeHelpMode = m_nIDLastMessage;
    SetMessageText(AFX_IDS_HELPMODEMESSAGE);
    ::SetCapture(m_hWnd);
    BeginCursorShape(AFX_IDC_CONTEXTHELP);
}

void CFrameWnd::ExitHelpMode() {
    if (!m_bHelpMode)
        return;
    m_bHelpMode = FALSE;
    ::ReleaseCapture();
    EndCursorShape();
    SetMessageText(m_nIDBeforeHelpMode);
}

// A command in help mode comes from a menu item chosen or a key: it is the object picked.
BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (!m_bHelpMode || lParam != 0)
        return CWnd::OnCommand(wParam, lParam);
    const UINT nID = LOWORD(static_cast<DWORD>(wParam));
    ExitHelpMode();
    if (CWinApp* pApp = AfxGetApp())
        pApp->WinHelp(HID_BASE_COMMAND + nID);
    return TRUE;
}

// In help mode the capture brings every click on the program's windows here.
void CFrameWnd::OnLButtonDown(UINT, CPoint point) {
    if (!m_bHelpMode)
        return;
    POINT pt{point.x, point.y};
    ::ClientToScreen(m_hWnd, &pt);
    const DWORD dwContext = HelpContextAt(pt);
    ExitHelpMode();
    if (dwContext == 0)
        SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
    else if (CWinApp* pApp = AfxGetApp())
        pApp->WinHelp(dwContext);
}

DWORD CFrameWnd::HelpContextAt(POINT ptScreen) const {
    const HWND hWnd = ::WindowFromPoint(ptScreen);
    if (!hWnd)
        return 0;
    const LRESULT nHit = ::SendMessage(hWnd, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
    if (nHit != HTCLIENT)
        return nHit >= HTNOWHERE && nHit <= HTBORDER ? HID_BASE_NCAREAS + static_cast<DWORD>(nHit)
                                                     : 0;
    // The window hit and then its parents answer: a control inside a bar leaves the answer to
    // the bar.
    for (HWND h = hWnd; h && h != m_hWnd; h = ::GetParent(h)) {
        POINT ptClient = ptScreen;
        ::ScreenToClient(h, &ptClient);
        if (const LRESULT nContext =
                ::SendMessage(h, WM_HELPHITTEST, 0, MAKELPARAM(ptClient.x, ptClient.y)))
            return static_cast<DWORD>(nContext);
        const CWnd* pWnd = CWnd::FromHandlePermanent(h);
        if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CControlBar)))
            return HID_BASE_CONTROL + static_cast<DWORD>(::GetDlgCtrlID(h));
    }
    return HID_BASE_RESOURCE + m_nIDHelp;
}
