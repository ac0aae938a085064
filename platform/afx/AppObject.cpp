/*
 * Keeps the one application pointer; until AfxSetAppObject has run, both getters answer null.
 */
#include "AppObject.h"

#include "afx/WinApp.h"

namespace {

CWinApp* g_pApp = nullptr;

} // namespace

void AfxSetAppObject(CWinApp* pApp) {
    g_pApp = pApp;
}

CWinApp* AfxGetApp() {
    return g_pApp;
}

CWnd* AfxGetMainWnd() {
    return g_pApp ? g_pApp->m_pMainWnd : nullptr;
}
