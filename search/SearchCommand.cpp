// The Search, Cancel Search and Drives commands of the list view.
#include "view/TwinlyView.h"

#include "afx/StatusBar.h"
#include "afx/WinApp.h"
#include "doc/TwinlyDoc.h"
#include "frame/MainFrame.h"
#include "res/Resource.h"
#include "search/SelectDrivesDlg.h"
#include "win/MessageBox.h"
#include "win/WindowDisplay.h"

namespace {

// The drive line that starts at nPos: the text up to the next newline, empty at the end.
CString DriveLineAt(const CString& strDrives, int nPos) {
    const CString strRest = strDrives.Mid(nPos);
    const int nNewline = strRest.Find('\n');
    return nNewline >= 0 ? strRest.Left(nNewline) : strRest;
}

} // namespace

void CTwinlyView::OnFileSearch() {
    CTwinlyDoc* pDoc = GetDocument();
    CWinApp* pApp = AfxGetApp();
    auto* pStatusBar = static_cast<CStatusBar*>(CWnd::FromHandle(
        ::GetDescendantWindow(pApp->m_pMainWnd->GetSafeHwnd(), AFX_IDW_STATUS_BAR)));
    pDoc->ClearIndex();
    BOOL bCompleted = TRUE;
    pDoc->m_bSearching = TRUE;
    m_bSearchRunning = TRUE;
    pApp->OnIdle(0);
    BeginWaitCursor();

    int nPos = 0;
    // The drive list is read afresh after every drive: Drives may replace it meanwhile.
    for (CString strLine = DriveLineAt(pDoc->m_strDrives, 0); !strLine.IsEmpty() && bCompleted;
         strLine = DriveLineAt(pDoc->m_strDrives, nPos)) {
        nPos += strLine.GetLength() + 1;
        bCompleted = ScanDirectory(strLine + ":\\*.*", pDoc, pStatusBar);
    }

    if (bCompleted) {
        pStatusBar->SetPaneText(0, "Scan finished, starting sort");
        pDoc->BuildDuplicateList();
        CString strMessage;
        strMessage.Format("%d file names found, %d duplicated files", pDoc->m_mapNames.GetCount(),
                          pDoc->m_listDuplicates.GetCount());
        pStatusBar->SetPaneText(0, strMessage);
        MessageBeep(MB_ICONASTERISK);
    } else {
        pStatusBar->SetPaneText(0, "Scan terminated early");
        MessageBeep(MB_ICONHAND);
    }
    EndWaitCursor();
    pDoc->m_bSearching = FALSE;
    m_bSearchRunning = FALSE;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    // A close asked for during the walk waited for it to unwind.
    if (auto* pFrame = static_cast<CMainFrame*>(pApp->m_pMainWnd);
        pFrame && pFrame->m_bCloseAfterSearch)
        pFrame->PostMessage(WM_CLOSE);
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
