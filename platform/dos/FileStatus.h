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

// The status of the entry pszName in fdDir as a listing reads it, looked at now: false when it
// cannot be examined or is a directory (which a walk would have had to enter). One mounted
// there from elsewhere, or neither a file nor a directory, is a system entry. pnInode receives
// its inode.
bool ReadEntryStatus(const CDriveContext& context, int fdDir, const char* pszName,
                     CLocalTimeCache& localTime, CDosStatus& status,
                     std::uint64_t* pnInode = nullptr);
// The status of the regular file pszName in fdDir, looked at now; false where ReadEntryStatus
// is, for a system entry or, with pnInodeLow, for an inode whose low 32 bits are others.
bool ReadFileStatus(const CDriveContext& context, int fdDir, const char* pszName,
                    CLocalTimeCache& localTime, CDosStatus& status,
                    const std::uint32_t* pnInodeLow = nullptr);

// What tells an entry read without its status from another of the same inode.
WORD LaterNameHash(std::string_view strHostName);
