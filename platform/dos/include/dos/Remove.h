// Deleting one file by its DOS path.
#pragma once

#include "dos/Find.h"

// 0 when the file pszPath names ("c:\dir\file.txt", any case) was deleted, -1 otherwise.
// The path is resolved afresh from the drive's root, not from the listings in use, and the
// file it names now is deleted only when it is the file fileId names (the one a search
// listed, found again on the same device and inode) and a regular file that the user may
// write, as DOS refused read-only files: a file made or renamed since, directories, links,
// devices and anything the path does not name exactly are left alone.
int DosRemove(const char* pszPath, const CDosFileId& fileId);
