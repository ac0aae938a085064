/*
 * Lists directory entries and drive letters through the DOS file calls, offered as a table of two
 * functions that AfxRegisterDosDirListSource installs with SetDirListSource.
 */
#include "afx/DosDirListSource.h"

#include "dos/DriveTable.h"
#include "dos/Find.h"
#include "win/ListBox.h"

namespace {

std::string GetDriveLetters() {
    const DWORD dwDrives = DosGetLogicalDrives();
    std::string strLetters;
    // Bit 0 of the mask is drive a, so a mask of 0x0C gives "cd".
    for (int i = 0; i < 26; ++i) {
        if (dwDrives & (DWORD{1} << i))
            strLetters += static_cast<char>('a' + i);
    }
    return strLetters;
}

BOOL ListEntries(LPCSTR lpszFileSpec, BYTE nAttributes, BOOL bExclusive,
                 std::vector<DIRLISTENTRY>& arrEntries) {
    _find_t entry;
    unsigned nResult = _dos_findfirst(lpszFileSpec, nAttributes, &entry);
    // A missing path is the one failure reported; a search without matches adds nothing and still
    // returns TRUE.
    if (nResult == DOS_ERROR_PATH_NOT_FOUND)
        return FALSE;
    for (; nResult == 0; nResult = _dos_findnext(&entry)) {
        // The search also returns ordinary files, so an exclusive listing drops entries with none
        // of the requested bits.
        if (bExclusive && !(entry.attrib & nAttributes))
            continue;
        arrEntries.push_back(DIRLISTENTRY{entry.name, entry.attrib});
    }
    return TRUE;
}

const DIRLISTSOURCE g_dosSource{GetDriveLetters, ListEntries};

} // namespace

void AfxRegisterDosDirListSource() {
    SetDirListSource(&g_dosSource);
}
