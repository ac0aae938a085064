#include "search/DriveSearch.h"

#include "afx/StatusBar.h"
#include "doc/TwinlyDoc.h"
#include "view/TwinlyView.h"

namespace {

// The drive line that starts at nPos: the text up to the next newline, empty at the end.
CString DriveLineAt(const CString& strDrives, int nPos) {
    return NewlineField(strDrives.Mid(nPos), 0);
}

} // namespace

BOOL CDriveSearch::WalkDrives(CTwinlyDoc* pDoc, CStatusBar* pStatusBar) {
    BOOL bCompleted = TRUE;
    int nPos = 0;
    for (CString strLine = DriveLineAt(pDoc->m_strDrives, 0); !strLine.IsEmpty() && bCompleted;
         strLine = DriveLineAt(pDoc->m_strDrives, nPos)) {
        nPos += strLine.GetLength() + 1;
        bCompleted = CTwinlyView::ScanDirectory(strLine + ":\\*.*", pDoc, pStatusBar);
    }
    return bCompleted;
}

void CDriveSearch::ReportOutcome(BOOL bCompleted, CTwinlyDoc* pDoc, CStatusBar* pStatusBar) {
    if (!bCompleted) {
        pStatusBar->SetPaneText(0, "Scan terminated early");
        return;
    }
    pStatusBar->SetPaneText(0, "Scan finished, starting sort");
    pDoc->BuildDuplicateList();
    CString strMessage;
    strMessage.Format("%d file names found, %d duplicated files", pDoc->m_mapNames.GetCount(),
                      pDoc->m_listDuplicates.GetCount());
    pStatusBar->SetPaneText(0, strMessage);
}
