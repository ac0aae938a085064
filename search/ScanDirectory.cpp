#include "view/TwinlyView.h"

#include "afx/StatusBar.h"
#include "core/AnsiString.h"
#include "doc/TwinlyDoc.h"
#include "dos/Find.h"
#include "win/MessageQueue.h"

namespace {

// Keeps the window alive during a search: repainting, menu and toolbar commands (Cancel
// Search among them) and dialogs run here, nested inside the walk. No accelerators are
// translated and no idle processing runs.
void LetOneMessageThrough() {
    MSG msg;
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

} // namespace

BOOL CTwinlyView::ScanDirectory(CString strPattern, CTwinlyDoc* pDoc, CStatusBar* pStatusBar) {
    AnsiLower(strPattern.GetBuffer(0));
    strPattern.ReleaseBuffer();
    const CString strStatus = "Searching " + strPattern + "...";
    pStatusBar->SetPaneText(0, strStatus);
    LetOneMessageThrough();

    // Shared by the records of every file of this directory.
    const CString strDir = strPattern.Left(strPattern.Find('*'));
    BOOL bCompleted = TRUE;
    _find_t entry;
    if (_dos_findfirst(strPattern, _A_SUBDIR, &entry) == 0) {
        do {
            if (lstrcmp(entry.name, ".") == 0 || lstrcmp(entry.name, "..") == 0)
                continue;
            if (entry.attrib & _A_SUBDIR) {
                if (!ScanDirectory(strDir + entry.name + "\\*.*", pDoc, pStatusBar)) {
                    bCompleted = FALSE;
                    break;
                }
            } else {
                pDoc->AddFile(entry, strDir);
            }
            if (!pDoc->m_bSearching) {
                pStatusBar->SetPaneText(0, "Search cancelled");
                return FALSE;
            }
        } while (_dos_findnext(&entry) == 0);
    }

    pStatusBar->SetPaneText(0, strStatus);
    LetOneMessageThrough();
    return bCompleted;
}
