// Directory search by DOS pattern and attribute over the Linux file system.
//
// What the layer promises: a pattern such as "c:\dir\sub\*.*" is resolved from the root of
// drive c (see DriveTable.h) one component at a time through the directories' 8.3 names,
// ignoring case; the last component is a wildcard pattern or one exact short name. Find
// first reads and stats the whole directory once (a search that asks may have the files'
// status later instead), sorts it by host name and gives every entry a short name unique in
// its directory; find next only steps through that listing.
// Nothing is ever opened but directories, no symbolic link is followed, and a search never
// leaves its drive: directories on another device show as system entries and cannot be
// resolved through. Entries that vanish or cannot be examined while the directory is read
// are left out. Attributes, dates and sizes follow the DOS forms (the 4 GiB limit saturates,
// dates clamp to 1980..2107).
//
// What a caller must know: a _find_t owns the listing of its directory until find next has
// passed its last entry, another find first reuses it, or it is destroyed; while it is
// live, resolving a pattern below that directory reads neither it nor its ancestors again,
// so a depth-first walk costs one read per directory. A listing is a snapshot: files made
// after find first are not seen by find next. Every entry carries the identity of its file,
// and deleting goes through DosRemove, which resolves afresh from the disk and deletes only
// that file; CDosHostPathFinder names the host path of that same file. Mount points inside a drive,
// bind mounts of its own file system included, are system entries that no path resolves through.
// Aliases are unique within the process: a long name never gets an alias another long name already
// holds, and names are told apart by a hash under a key drawn for each run, so that not even
// names made to share an alias pass for one. The program calls in from one thread: the listings
// in use are shared through a process-wide cache without locks. While it walks, a few threads of
// the layer read the subdirectories it will enter next; what the walk sees is the same with them or
// without (TWINSCAN_READERS=1 turns them off).
#pragma once

#include "core/Types.h"
#include "dos/DosPattern.h"

#include <cstddef>
#include <cstdint>

inline constexpr unsigned _A_NORMAL = 0x00;
inline constexpr unsigned _A_RDONLY = 0x01;
inline constexpr unsigned _A_HIDDEN = 0x02;
inline constexpr unsigned _A_SYSTEM = 0x04;
inline constexpr unsigned _A_VOLID = 0x08;
inline constexpr unsigned _A_SUBDIR = 0x10;
inline constexpr unsigned _A_ARCH = 0x20;

// Asked together with the attribute bits: when the layer reads the directory itself (reading
// ahead off), an entry that is not a directory comes without its status, which costs the
// system a look-up for every file: status_later is set, attrib holds only _A_HIDDEN, _A_SYSTEM
// or _A_ARCH, and the date, time, size and identity are left for _dos_findstatus (while the
// entry is the current one) or DosFindLaterStatus (after the walk).
inline constexpr unsigned DOS_FIND_STATUS_LATER = 0x100;

// Results of find first, find next and the layer's other operations, as DOS numbered them.
inline constexpr unsigned DOS_ERROR_FILE_NOT_FOUND = 2; // the directory holds no match
inline constexpr unsigned DOS_ERROR_PATH_NOT_FOUND = 3; // the directory cannot be searched
inline constexpr unsigned DOS_ERROR_NO_MORE_FILES = 18; // find next passed the last match

class CDosListing;

// Which file an entry is, as its status was read: a fingerprint, in 56 bits, of its device,
// inode, birth time (where the file system keeps one), size and last-write time, under a key
// drawn afresh for each run. A file made since in its place, even under a reused inode number,
// or this one written to since, has another; without the key no one can make one agree.
// 0 names no file.
struct CDosFileId {
    static constexpr int BITS = 56;
    static constexpr std::uint64_t MASK = (std::uint64_t{1} << BITS) - 1;

    std::uint64_t m_nFingerprint = 0; // at most MASK

    bool operator==(const CDosFileId&) const = default;
};

// What an entry's status gives the program.
struct CDosStatus {
    BYTE attrib = 0;
    WORD wr_time = 0;
    WORD wr_date = 0;
    DWORD size = 0;
    CDosFileId file_id;
};

// Which entry one found without its status was: its inode as the directory listed it and a
// hash of its host name, so that a file renamed or replaced since is not taken for it.
struct CDosLaterEntry {
    std::uint64_t m_nInode = 0;
    WORD m_wNameHash = 0;
};

// The directory-search entry. Tests and tools may fill the public fields by hand.
struct _find_t {
    _find_t() = default;
    ~_find_t();
    _find_t(const _find_t&) = delete;
    _find_t& operator=(const _find_t&) = delete;

    BYTE attrib = 0;
    WORD wr_time = 0;
    WORD wr_date = 0;
    DWORD size = 0;
    char name[13] = {};
    CDosFileId file_id;
    bool status_later = false;
    CDosLaterEntry later; // while status_later

private:
    friend unsigned _dos_findfirst(const char* pszPattern, unsigned nAttrib, _find_t* pFind);
    friend unsigned _dos_findnext(_find_t* pFind);
    friend unsigned _dos_findstatus(_find_t* pFind);

    void Release();
    // Fills the public fields from the next listed entry that matches; releases the listing
    // and returns false when there is none.
    bool Advance();

    CDosListing* m_pListing = nullptr;
    std::uint32_t m_nNext = 0;
    unsigned m_nSearchAttrib = 0;
    CDosPattern m_pattern;
};

// Hidden, system and directory entries are returned only when nAttrib holds each of those
// bits the entry has; read-only and archive never filter. With _A_VOLID, only the drive's
// volume label is looked for, and only in the root ("c:\*.*"): a label longer than eight
// characters is listed as its first eight, '.', and up to three more, its case kept.
// 0 when pFind holds the first match; DOS_ERROR_PATH_NOT_FOUND for a pattern that is not
// "<letter>:\..." or whose directories do not resolve (also deeper than 512 levels or
// unreadable); DOS_ERROR_FILE_NOT_FOUND when nothing in the directory matches.
unsigned _dos_findfirst(const char* pszPattern, unsigned nAttrib, _find_t* pFind);
// 0 when pFind holds the next match, DOS_ERROR_NO_MORE_FILES at the end.
unsigned _dos_findnext(_find_t* pFind);
// Gives the entry pFind holds its status, when it came without (and clears status_later): 0,
// or DOS_ERROR_FILE_NOT_FOUND when its file has gone or is no longer a file, as if find next
// had not met it.
unsigned _dos_findstatus(_find_t* pFind);

// One entry found without its status: the directory m_pszDirectory ("c:\dir\sub\", the
// pattern's directory part in any case) listed it as m_pszName. Requests of one directory
// should share its text, for which the directory is then opened once.
struct CDosLaterRequest {
    const char* m_pszDirectory = nullptr;
    const char* m_pszName = nullptr;
    CDosLaterEntry m_entry;
    bool m_bFound = false; // set with m_status when the file is still there
    CDosStatus m_status;
};
// Finds the status of every request, reading each directory once. A file renamed, replaced or
// gone since its directory was searched, or in a directory that no longer resolves the way it
// did, is not found. Directories are remembered from the first find first that asked for later
// status until DosForgetLaterStatus (or a change of the drive table).
void DosFindLaterStatus(CDosLaterRequest* arrRequests, std::size_t nCount);
void DosForgetLaterStatus();

// Called with the DOS path of a directory ("C:\DIR") that could not be read and the host's error
// (an errno value): the directory could not be opened (no descriptor left, no permission), its
// entries could not be examined (a directory the user may list but not search), or reading it
// failed part way. The search then finds nothing there, or only what could be read. nullptr
// stops the calls.
void DosSetUnreadDirectoryHandler(void (*pfnHandler)(const char* pszDirectory, int nError));
