// Deleting one file by its DOS path.
#pragma once

#include "dos/Find.h"

#include <string>

// 0 when the file pszPath names ("c:\dir\file.txt", any case) was deleted, -1 otherwise.
// The path is resolved afresh from the drive's root, not from the listings in use, and the
// file it names now is deleted only when it is the file fileId names (the one a search listed,
// unchanged since: see CDosFileId) and a regular file that the user may write, as DOS refused
// read-only files: a file made or renamed since, one written to since, directories, links,
// devices and anything the path does not name exactly are left alone.
// No other file can take the checked one's place before it goes: it is moved aside first, into
// a directory beside it that only this user may write, checked there and unlinked there. What
// is found not to be the listed file goes back under its name; when another file has taken that
// name meanwhile, it stays where it was moved, and *pstrLeftAt (when given) is its host path.
// On a file system that cannot move a file without replacing what is at the target
// (renameat2's RENAME_NOREPLACE: NFS, some FUSE drives), the file is checked and unlinked by its
// name, two steps between which another file could take that name.
int DosRemove(const char* pszPath, const CDosFileId& fileId, std::string* pstrLeftAt = nullptr);
