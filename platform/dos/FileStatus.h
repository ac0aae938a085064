// An entry's status in the DOS forms, from the host's. Internal to platform/dos.
#pragma once

#include "DriveContext.h"
#include "core/Types.h"
#include "dos/DosDate.h"
#include "dos/Find.h"

#include <cstdint>
#include <string_view>
#include <sys/stat.h>

// The 4 GiB limit saturates; what is not a regular file has size 0.
DWORD DosSizeOf(const struct stat& st);

// The status of the file pszName in fdDir, looked at now; false when it cannot be examined, is
// a directory (which a walk would have had to enter), is mounted there from elsewhere or, with
// pnInode, is not that inode.
bool ReadFileStatus(const CDriveContext& context, int fdDir, const char* pszName,
                    CLocalTimeCache& localTime, CDosStatus& status,
                    const std::uint64_t* pnInode = nullptr);

// What tells an entry read without its status from another of the same inode.
WORD LaterNameHash(std::string_view strHostName);
