#include "afx/MessageBox.h"

#include "afx/ResourceLoad.h"
#include "afx/WinApp.h"
#include "afx/Wnd.h"

#include <utility>

namespace {

UINT g_nHelpId = 0;

} // namespace

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp, LPCSTR lpszDetails) {
    const CWinApp* pApp = AfxGetApp();
    const CWnd* pMainWnd = AfxGetMainWnd();
    // Boxes nest (a box may open while another waits), so each keeps the id of the one below.
    const UINT nOuterHelpId = std::exchange(g_nHelpId, nIDHelp);
    // The framework's boxes always carry an icon: an OK box without one gets the exclamation mark.
    if ((nType & (MB_ICONMASK | MB_TYPEMASK)) == MB_OK)
        nType |= MB_ICONEXCLAMATION;
    const int nResult =
        MessageBoxWithDetails(pMainWnd ? pMainWnd->m_hWnd : nullptr, lpszText, lpszDetails,
                              pApp ? static_cast<LPCSTR>(pApp->m_strAppName) : nullptr, nType);
    g_nHelpId = nOuterHelpId;
    return nResult;
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString strPrompt;
    AfxLoadString(nIDPrompt, strPrompt);
    return AfxMessageBox(strPrompt, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

UINT AfxGetMessageBoxHelpId() {
    return g_nHelpId;
}
