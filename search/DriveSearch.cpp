/*
 * Searches the drives listed one per line in the document, then turns the result of the walks into
 * a duplicate list and a closing status text.
 */
#include "search/DriveSearch.h"

#include "doc/TwinlyDoc.h"
#include "search/DirectoryWalk.h"
#include "search/SearchProgress.h"

namespace {

// The drive line that starts at nPos: the text up to the next newline, empty at the end.
CString DriveLineAt(const CString& strDrives, int nPos) {
    return NewlineField(strDrives.Mid(nPos), 0);
}

} // namespace

BOOL CDriveSearch::WalkDrives(CTwinlyDoc* pDoc, CSearchProgress* pProgress) {
    BOOL bCompleted = TRUE;
    int nPos = 0;
    for (CString strLine = DriveLineAt(pDoc->m_strDrives, 0); !strLine.IsEmpty() && bCompleted;
         strLine = DriveLineAt(pDoc->m_strDrives, nPos)) {
        // The extra 1 steps over the newline: with "c\nd\n" the position goes 0, 2, 4, and the
        // empty line found there ends the loop.
        nPos += strLine.GetLength() + 1;
        // Scan also answers TRUE for a drive it cannot search, so such a drive does not keep the
        // later ones from being walked.
        bCompleted = CDirectoryWalk::Scan(strLine + ":\\*.*", pDoc, pProgress);
    }
    return bCompleted;
}

void CDriveSearch::ReportOutcome(BOOL bCompleted, CTwinlyDoc* pDoc, CSearchProgress* pProgress) {
    if (!bCompleted) {
        pProgress->SetStatusText("Scan terminated early");
        return;
    }
    pProgress->SetStatusText("Scan finished, starting sort");
    // Has to come before the message below, which counts the list's entries.
    pDoc->BuildDuplicateList();
    CString strMessage;
    strMessage.Format("%d file names found, %d duplicated files", pDoc->m_mapNames.GetCount(),
                      pDoc->m_listDuplicates.GetCount());
    pProgress->SetStatusText(strMessage);
}
