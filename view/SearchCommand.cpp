// The Search, Cancel Search and Drives commands of the list view.
#include "view/TwinlyView.h"

#include "afx/StatusBar.h"
#include "afx/WinApp.h"
#include "doc/TwinlyDoc.h"
#include "engine/DriveSearch.h"
#include "frame/MainFrame.h"
#include "res/Resource.h"
#include "search/SearchLosses.h"
#include "search/SelectDrivesDlg.h"
#include "search/StatusBarProgress.h"
#include "win/Sound.h"
#include "win/WindowDisplay.h"

#include <cassert>

namespace {

// The one place that knows how the layers hand over what a search leaves out: while it lives,
// every directory the search's walk could not read and every file the name index found but
// cannot list go to losses. The walk, and its handler with it, ends with the search's outcome.
class CLossHandlers {
public:
    CLossHandlers(CTwinlyDoc* pDoc, CSearchLosses& losses) : m_pDoc(pDoc) {
        pDoc->GetWalk().SetUnreadDirectoryHandler(
            [&losses](const char* pszDirectory, const char* pszHostPath, int nError) {
                losses.Add({CSearchLoss::unreadDirectory, pszDirectory, nError, pszHostPath});
            });
        pDoc->m_mapNames.SetLostFileHandler([&losses](LPCSTR lpszPath, int nError) {
            losses.Add({CSearchLoss::lostFile, lpszPath, nError, {}});
        });
    }
    ~CLossHandlers() {
        m_pDoc->EndWalk();
        m_pDoc->m_mapNames.SetLostFileHandler({});
    }
    CLossHandlers(const CLossHandlers&) = delete;
    CLossHandlers& operator=(const CLossHandlers&) = delete;

private:
    CTwinlyDoc* m_pDoc;
};

} // namespace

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

    CSearchLosses losses;
    BOOL bCompleted = FALSE;
    {
        const CLossHandlers handlers(pDoc, losses);
        bCompleted = CDriveSearch::WalkDrives(pDoc->m_strDrives, [&](const CString& strPattern) {
            return ScanDirectory(strPattern, pDoc, pStatusBar);
        });
        CStatusBarProgress progress(pStatusBar);
        CDriveSearch::ReportOutcome(bCompleted, pDoc, &progress);
    }
    MessageBeep(bCompleted ? MB_ICONASTERISK : MB_ICONHAND);
    EndWaitCursor();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    // A close asked for during the walk was put off until it had unwound; the list the losses
    // would speak of goes with the window.
    if (CFrameWnd* pFrameToClose = pDoc->EndSearch()) {
        pFrameToClose->PostMessage(WM_CLOSE);
        return;
    }
    if (losses.GetCount() == 0)
        return;
    // The toolbar shows the search ended while the message waits.
    pApp->OnIdle(0);
    losses.Report();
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
