/*
 * Writes a search's progress text to the status bar and dispatches at most one queued message per
 * call, without waiting.
 */
#include "search/StatusBarProgress.h"

#include "afx/StatusBar.h"
#include "win/MessageQueue.h"

void CStatusBarProgress::SetStatusText(LPCSTR lpszText) {
    m_pStatusBar->SetPaneText(0, lpszText);
}

void CStatusBarProgress::LetOneMessageThrough() {
    MSG msg;
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}
