// Opening a host file for CFile and CSaveFile without waiting on another process. Internal to
// platform/core.
#pragma once

#include "core/FileDescriptor.h"

#include <sys/stat.h>

// A FIFO or a socket: its other end is another process, which every open, read or write of it
// would wait for. A document is never kept in one.
bool HasOtherEnd(mode_t nMode);

// Opens pszFileName with nFlags and the permission bits a new file gets from nMode, never
// waiting for the other end of a FIFO or for a device to answer, and examines what the
// descriptor itself holds, so that nothing can take the name's place in between: a directory is
// refused with EISDIR, a FIFO or socket with EPERM. The descriptor that comes back blocks as
// usual and is closed on exec; st holds its status. None, with errno set, when refused or not
// opened.
CFileDescriptor OpenHostFile(const char* pszFileName, int nFlags, mode_t nMode, struct stat& st);
