// The Search, Cancel Search and Drives commands of the list view.
#include "view/TwinlyView.h"

#include "afx/StatusBar.h"
#include "afx/WinApp.h"
#include "doc/TwinlyDoc.h"
#include "engine/DriveSearch.h"
#include "frame/MainFrame.h"
#include "res/Resource.h"
#include "search/SelectDrivesDlg.h"
#include "search/StatusBarProgress.h"
#include "win/Sound.h"
#include "win/WindowDisplay.h"

#include <cassert>

void CTwinlyView::OnFileSearch() {
    CTwinlyDoc* pDoc = GetDocument();
    CWinApp* pApp = AfxGetApp();
    auto* pFrame = static_cast<CMainFrame*>(pApp->m_pMainWnd);
    assert(pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMainFrame)) &&
           "the search runs in the main window");
    CStatusBar* pStatusBar = &pFrame->m_wndStatusBar;
    pDoc->ClearIndex();
    pDoc->BeginSearch();
    pApp->OnIdle(0);
    BeginWaitCursor();

    const BOOL bCompleted =
        CDriveSearch::WalkDrives(pDoc->m_strDrives, [&](const CString& strPattern) {
            return ScanDirectory(strPattern, pDoc, pStatusBar);
        });
    CStatusBarProgress progress(pStatusBar);
    CDriveSearch::ReportOutcome(bCompleted, pDoc, &progress);
    MessageBeep(bCompleted ? MB_ICONASTERISK : MB_ICONHAND);
    EndWaitCursor();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    // A close asked for during the walk was put off until it had unwound.
    if (CFrameWnd* pFrameToClose = pDoc->EndSearch())
        pFrameToClose->PostMessage(WM_CLOSE);
}

void CTwinlyView::OnFileCancelSearch() {
    GetDocument()->m_bSearching = FALSE;
}

void CTwinlyView::OnFileDrives() {
    CTwinlyDoc* pDoc = GetDocument();
    CSelectDrivesDlg dlg;
    dlg.m_strDrives = pDoc->m_strDrives;
    dlg.DoModal();
    pDoc->m_strDrives = dlg.m_strDrives;
    pDoc->m_bDrivesSelected = pDoc->m_strDrives.GetLength() >= 1;
}
