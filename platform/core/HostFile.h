// Opening a host file for CFile and CSaveFile without waiting on another process. Internal to
// platform/core.
#pragma once

#include "core/FileDescriptor.h"

#include <sys/stat.h>

// Why a document is never kept in what has this mode: EISDIR for a directory; EPERM for
// anything else that is not a regular file: a FIFO or a socket, whose other end is another
// process that every open, read or write of it would wait for, and a character or block device
// (a terminal, /dev/zero, /dev/null), which may never answer, answer for ever, or take what is
// written and keep nothing. 0 for a regular file.
int RefusalOf(mode_t nMode);

// Opens pszFileName with nFlags and the permission bits a new file gets from nMode, when it
// names a regular file or none (with O_CREAT). Anything else is refused as RefusalOf says,
// before it is opened (an open of a device may wait, or act: a tape rewinds, a terminal pair
// is made) and again on what the descriptor holds, so that nothing can take the name's place in
// between; the open itself never waits (O_NONBLOCK until then). The descriptor that comes back
// blocks as usual and is closed on exec; st holds its status. None, with errno set, when
// refused or not opened.
CFileDescriptor OpenHostFile(const char* pszFileName, int nFlags, mode_t nMode, struct stat& st);
