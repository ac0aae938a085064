#include "engine/DirectoryWalk.h"

#include "core/AnsiString.h"
#include "dos/DirectoryScan.h"
#include "dos/DosWalk.h"
#include "dos/Find.h"
#include "engine/NameIndex.h"
#include "engine/SearchProgress.h"
#include "engine/SearchTarget.h"

#include <utility>

namespace {

struct CWaitingWalk {
    CSearchProgress* m_pProgress;
    const BOOL* m_pbSearching;
};

BOOL LetUserIn(void* pContext) {
    const auto* pWalk = static_cast<const CWaitingWalk*>(pContext);
    pWalk->m_pProgress->LetOneMessageThrough();
    return *pWalk->m_pbSearching;
}

} // namespace

BOOL CDirectoryWalk::Scan(CString strPattern, CSearchTarget* pTarget, CSearchProgress* pProgress) {
    CWaitingWalk waiting{pProgress, &pTarget->SearchingFlag()};
    CDosWalk& walk = pTarget->GetWalk();
    walk.GetWait().SetHandler(LetUserIn, &waiting);
    const BOOL bCompleted = ScanLevel(std::move(strPattern), pTarget, pProgress, walk);
    walk.GetWait().SetHandler(nullptr, nullptr);
    return bCompleted;
}

BOOL CDirectoryWalk::ScanLevel(CString strPattern, CSearchTarget* pTarget,
                               CSearchProgress* pProgress, CDosWalk& walk) {
    // Looked at after every entry, while other code may clear it between two looks.
    const BOOL& bSearching = pTarget->SearchingFlag();
    AnsiLower(strPattern.GetBuffer(0));
    strPattern.ReleaseBuffer();
    const CString strStatus = "Searching " + strPattern + "...";
    pProgress->SetStatusText(strStatus);
    pProgress->LetOneMessageThrough();

    // Shared by the records of every file of this directory.
    const CString strDir = strPattern.Left(strPattern.Find('*'));
    BOOL bCompleted = TRUE;
    CDosDirectoryScan scan(&walk);
    // Most names are found once and never listed: the index reads a file's status only when it
    // needs it.
    if (scan.First(strPattern, _A_SUBDIR) != 0) {
        // Also where a drive kept the walk waiting until the search was cancelled.
        if (!bSearching) {
            pProgress->SetStatusText("Search cancelled");
            return FALSE;
        }
    } else {
        do {
            const char* pszName = scan.GetName();
            // What lstrcmp would find equal to "." or "..", without its folding for every entry.
            if (pszName[0] == '.' &&
                (pszName[1] == '\0' || (pszName[1] == '.' && pszName[2] == '\0')))
                continue;
            if (scan.GetAttrib() & _A_SUBDIR) {
                if (!ScanLevel(strDir + pszName + "\\*.*", pTarget, pProgress, walk)) {
                    bCompleted = FALSE;
                    break;
                }
            } else {
                pTarget->AddFile({pszName, &scan, {}}, strDir);
            }
            if (!bSearching) {
                pProgress->SetStatusText("Search cancelled");
                return FALSE;
            }
        } while (scan.Next() == 0);
    }

    pProgress->SetStatusText(strStatus);
    pProgress->LetOneMessageThrough();
    return bCompleted;
}
