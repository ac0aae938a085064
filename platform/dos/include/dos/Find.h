// Directory search by DOS pattern and attribute over the Linux file system.
//
// What the layer promises: a pattern such as "c:\dir\sub\*.*" is resolved from the root of
// drive c (see DriveTable.h) one component at a time through the directories' 8.3 names,
// ignoring case; the last component is a wildcard pattern or one exact short name. Find
// first reads the whole directory once, sorts it by host name and gives every entry a short name
// unique in its directory; find next only steps through that listing, looking at each entry's
// status as it gives it (CDosDirectoryScan, in DirectoryScan.h, leaves that for later).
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
// in use are shared through a cache without locks. A walk of whole drives goes through
// CDosDirectoryScan with a CDosWalk (DosWalk.h), whose threads read ahead of it; a plain
// search reads on the calling thread alone.
#pragma once

#include "core/Types.h"
#include "dos/DirectoryScan.h"
#include "dos/DosEntry.h"

// The directory-search entry. Tests and tools may fill the public fields by hand.
struct _find_t {
    BYTE attrib = 0;
    WORD wr_time = 0;
    WORD wr_date = 0;
    DWORD size = 0;
    char name[13] = {};
    CDosFileId file_id;

private:
    friend unsigned _dos_findfirst(const char* pszPattern, unsigned nAttrib, _find_t* pFind);
    friend unsigned _dos_findnext(_find_t* pFind);

    // Fills the public fields from the scan's current entry, or from the next one whose file is
    // still there; 0, or the scan's error when there is none.
    unsigned Fill(unsigned nScanned);

    CDosDirectoryScan m_scan;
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
