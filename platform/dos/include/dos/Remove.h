// Deleting one file by its DOS path.
#pragma once

// 0 when the file pszPath names ("c:\dir\file.txt", any case) was deleted, -1 otherwise.
// The path is resolved afresh from the disk, not from the listings in use, so a file made
// or renamed since the search is judged as it is now. Only a regular file that the user
// may write is deleted, as DOS refused read-only files; directories, links, devices and
// anything the path does not name exactly are left alone.
int DosRemove(const char* pszPath);
