#include "engine/DriveSearch.h"

#include "engine/SearchProgress.h"
#include "engine/SearchTarget.h"

namespace {

// The drive line that starts at nPos: the text up to the next newline, empty at the end.
CString DriveLineAt(const CString& strDrives, int nPos) {
    return NewlineField(strDrives.Mid(nPos), 0);
}

} // namespace

BOOL CDriveSearch::WalkDrives(const CString& strDrives,
                              const std::function<BOOL(const CString& strPattern)>& scanRoot) {
    BOOL bCompleted = TRUE;
    int nPos = 0;
    for (CString strLine = DriveLineAt(strDrives, 0); !strLine.IsEmpty() && bCompleted;
         strLine = DriveLineAt(strDrives, nPos)) {
        nPos += strLine.GetLength() + 1;
        bCompleted = scanRoot(strLine + ":\\*.*");
    }
    return bCompleted;
}

void CDriveSearch::ReportOutcome(BOOL bCompleted, CSearchTarget* pTarget,
                                 CSearchProgress* pProgress) {
    if (!bCompleted) {
        pTarget->EndWalk();
        pProgress->SetStatusText("Scan terminated early");
        return;
    }
    pProgress->SetStatusText("Scan finished, starting sort");
    pTarget->BuildDuplicateList();
    CString strMessage;
    strMessage.Format("%d file names found, %d duplicated files", pTarget->GetNameCount(),
                      pTarget->GetListedCount());
    pProgress->SetStatusText(strMessage);
}
