#include "search/DirectoryWalk.h"

#include "core/AnsiString.h"
#include "doc/TwinlyDoc.h"
#include "dos/Find.h"
#include "search/SearchProgress.h"

BOOL CDirectoryWalk::Scan(CString strPattern, CTwinlyDoc* pDoc, CSearchProgress* pProgress) {
    AnsiLower(strPattern.GetBuffer(0));
    strPattern.ReleaseBuffer();
    const CString strStatus = "Searching " + strPattern + "...";
    pProgress->SetStatusText(strStatus);
    pProgress->LetOneMessageThrough();

    // Shared by the records of every file of this directory.
    const CString strDir = strPattern.Left(strPattern.Find('*'));
    BOOL bCompleted = TRUE;
    _find_t entry;
    // Most names are found once and never listed: their files' status is not worth the look.
    if (_dos_findfirst(strPattern, _A_SUBDIR | DOS_FIND_STATUS_LATER, &entry) == 0) {
        do {
            // What lstrcmp would find equal to "." or "..", without its folding for every entry.
            if (entry.name[0] == '.' &&
                (entry.name[1] == '\0' || (entry.name[1] == '.' && entry.name[2] == '\0')))
                continue;
            if (entry.attrib & _A_SUBDIR) {
                if (!Scan(strDir + entry.name + "\\*.*", pDoc, pProgress)) {
                    bCompleted = FALSE;
                    break;
                }
            } else {
                pDoc->AddFile(entry, strDir);
            }
            if (!pDoc->m_bSearching) {
                pProgress->SetStatusText("Search cancelled");
                return FALSE;
            }
        } while (_dos_findnext(&entry) == 0);
    }

    pProgress->SetStatusText(strStatus);
    pProgress->LetOneMessageThrough();
    return bCompleted;
}
