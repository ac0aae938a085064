// The Search, Cancel Search and Drives commands of the list view.
#include "view/TwinlyView.h"

#include "afx/StatusBar.h"
#include "afx/WinApp.h"
#include "doc/TwinlyDoc.h"
#include "frame/MainFrame.h"
#include "res/Resource.h"
#include "search/DriveSearch.h"
#include "search/SelectDrivesDlg.h"
#include "search/StatusBarProgress.h"
#include "win/MessageBox.h"
#include "win/WindowDisplay.h"

void CTwinlyView::OnFileSearch() {
    CTwinlyDoc* pDoc = GetDocument();
    CWinApp* pApp = AfxGetApp();
    auto* pStatusBar = static_cast<CStatusBar*>(CWnd::FromHandle(
        ::GetDescendantWindow(pApp->m_pMainWnd->GetSafeHwnd(), AFX_IDW_STATUS_BAR)));
    pDoc->ClearIndex();
    pDoc->m_bSearching = TRUE;
    m_bSearchRunning = TRUE;
    pApp->OnIdle(0);
    BeginWaitCursor();

    CStatusBarProgress progress(pStatusBar);
    const BOOL bCompleted = CDriveSearch::WalkDrives(pDoc, &progress);
    CDriveSearch::ReportOutcome(bCompleted, pDoc, &progress);
    MessageBeep(bCompleted ? MB_ICONASTERISK : MB_ICONHAND);
    EndWaitCursor();
    pDoc->m_bSearching = FALSE;
    m_bSearchRunning = FALSE;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    // A close asked for during the walk waited for it to unwind.
    if (auto* pFrame = static_cast<CMainFrame*>(pApp->m_pMainWnd);
        pFrame && pFrame->m_bCloseAfterSearch)
        pFrame->PostMessage(WM_CLOSE);
}

// Only clears the flag. Scan tests it after each file or subdirectory and then unwinds, so
// OnFileSearch, still running underneath, ends a little later with bCompleted FALSE.
void CTwinlyView::OnFileCancelSearch() {
    GetDocument()->m_bSearching = FALSE;
}

void CTwinlyView::OnFileDrives() {
    CTwinlyDoc* pDoc = GetDocument();
    CSelectDrivesDlg dlg;
    dlg.m_strDrives = pDoc->m_strDrives;
    // The answer is not needed: only the dialog's OnOK rewrites its m_strDrives, so after Cancel
    // the copy made above comes back unchanged.
    dlg.DoModal();
    pDoc->m_strDrives = dlg.m_strDrives;
    // OK with nothing selected leaves an empty string, which counts as no drives selected.
    pDoc->m_bDrivesSelected = pDoc->m_strDrives.GetLength() >= 1;
}
