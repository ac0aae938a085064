// An entry's status in the DOS forms, from the host's. Internal to platform/dos.
#pragma once

#include "DriveContext.h"
#include "core/Types.h"
#include "dos/DosDate.h"
#include "dos/Find.h"

#include <cstdint>
#include <string_view>
#include <sys/stat.h>

// Whether a search with nSearchAttrib returns an entry with nEntryAttrib: hidden, system and
// directory entries only when it asks for each of those bits the entry has.
bool IsSearchedFor(BYTE nEntryAttrib, unsigned nSearchAttrib);

// The 4 GiB limit saturates; what is not a regular file has size 0.
DWORD DosSizeOf(const struct stat& st);

// The status of the entry pszName in fdDir, which a listing gave as a file without its status,
// for a search with nSearchAttrib, looked at now. False where the search takes no such entry now,
// with nError why: ENOENT where the file has gone (removed, or a directory, a link or another
// entry that is no file in its place), the host's error where it cannot be examined, 0 where it
// turns out to be a file the search does not list (one mounted there from elsewhere), as if the
// listing had not held it. pnInode receives its inode.
bool ReadEntryStatus(const CDriveContext& context, int fdDir, const char* pszName,
                     unsigned nSearchAttrib, CLocalTimeCache& localTime, CDosStatus& status,
                     int& nError, std::uint64_t* pnInode = nullptr);

// What tells an entry read without its status from another of the same inode.
WORD LaterNameHash(std::string_view strHostName);
