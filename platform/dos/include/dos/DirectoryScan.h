// A directory search for a walk that needs the status of only some of the files it meets.
//
// A walk of a whole drive needs every file's name, but the date, size and identity of only the
// few whose names it meets twice or more: looking at every file's status would cost the system
// a look-up per file for nothing. CDosDirectoryScan steps through the same entries, in the same
// order, as _dos_findfirst and _dos_findnext with the same pattern and attribute (see Find.h,
// which is built on it), but leaves each file's status to be read when asked for: at once, while
// the entry is the current one (ReadStatus), on a thread of the walk's while it goes on
// (ReadStatusLater), or after the walk, for many entries together (CDosWalk::FindLaterStatus).
// A scan of a walk (see DosWalk.h) reads with the walk's threads; the entries it sees are the
// same whether or not the walk reads ahead of it.
#pragma once

#include "core/Types.h"
#include "dos/DosEntry.h"
#include "dos/DosPattern.h"
#include "dos/ListingRef.h"

#include <cstddef>
#include <cstdint>

class CDosListing;
class CDosWalk;

// Where a status read on another thread goes: called once, on that thread, with the status, or
// with nullptr and the reason ReadStatus would have given for being false.
using CDosStatusDone = void (*)(void* pOwner, void* pItem, const CDosStatus* pStatus, int nError);

// Which entry a scan met, to find it again after the walk: its inode as the directory listed it
// (the low 32 bits, which tell the files of one directory apart) and a hash of its host name, so
// that a file renamed or replaced since is not taken for it.
struct CDosLaterEntry {
    std::uint32_t m_nInode = 0;
    WORD m_wNameHash = 0;
};

class CDosDirectoryScan {
public:
    // A plain search, or one of pWalk's, which must outlive the scan.
    explicit CDosDirectoryScan(CDosWalk* pWalk = nullptr) : m_pWalk(pWalk) {}
    CDosDirectoryScan(const CDosDirectoryScan&) = delete;
    CDosDirectoryScan& operator=(const CDosDirectoryScan&) = delete;

    // As _dos_findfirst with nAttrib (_A_VOLID aside): 0 when an entry is current,
    // DOS_ERROR_PATH_NOT_FOUND or DOS_ERROR_FILE_NOT_FOUND.
    unsigned First(const char* pszPattern, unsigned nAttrib);
    // 0 when the next match is current, DOS_ERROR_NO_MORE_FILES at the end; the directory is
    // then released.
    unsigned Next();

    // The current entry's short name and attributes. For a file whose status is not read yet the
    // attributes are what its name and type tell (hidden, system, archive), without read-only.
    const char* GetName() const;
    BYTE GetAttrib() const;
    // The current entry's status, as the directory was read with it or looked at now. False
    // when there is none for this search any more, with *pnError why: ENOENT where its file has
    // gone since the directory was read (removed or renamed, or something other than a file in
    // its place), the host's error where it cannot be examined (EACCES, EIO, ESTALE ...), 0 where
    // it has turned out to be an entry the search does not ask for (a file mounted there from
    // elsewhere is a system entry), as if the scan had not met it.
    bool ReadStatus(CDosStatus& status, int* pnError = nullptr) const;
    // Has the current entry's status read as ReadStatus reads it, on a thread of the walk's
    // where it has readers (else at once), and handed to pfnDone(pOwner, pItem, ...) before
    // the walk finds later status or ends; the scan may go on and leave the directory
    // meanwhile.
    void ReadStatusLater(CDosStatusDone pfnDone, void* pOwner, void* pItem) const;
    // Whether the walk can find the current entry's status once the scan has left its
    // directory (CDosWalk::FindLaterStatus); where it cannot, its status is to be read while
    // it is current.
    bool IsFindableLater() const;
    CDosLaterEntry GetLaterEntry() const;

    // Lets the directory go before the end.
    void Release();

private:
    bool Advance();

    CDosWalk* m_pWalk;
    CListingRef m_pListing;
    std::uint32_t m_nCurrent = 0;
    std::uint32_t m_nEnd = 0;
    unsigned m_nSearchAttrib = 0;
    CDosPattern m_pattern;
};

// One entry a scan met whose status is wanted after the walk (CDosWalk::FindLaterStatus): the
// directory m_pszDirectory ("c:\dir\sub\", the pattern's directory part in any case) listed
// it as m_pszName. Requests of one directory should share its text, for which the directory is
// then opened once.
struct CDosLaterRequest {
    const char* m_pszDirectory = nullptr;
    const char* m_pszName = nullptr;
    CDosLaterEntry m_entry;
    bool m_bFound = false; // set with m_status when the file is still there
    CDosStatus m_status;
    // Why it was not found, as ReadStatus says it, where the directory too may have gone or
    // been replaced (ENOENT) or could not be opened or read again (EACCES, EMFILE, EIO ...).
    int m_nError = 0;
};
