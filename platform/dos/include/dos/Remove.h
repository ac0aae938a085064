// Deleting one file by its DOS path.
#pragma once

#include "dos/DosWait.h"
#include "dos/Find.h"

#include <string>
#include <vector>

// DosRemove's answer where the drive kept it waiting until the handler of its wait gave up.
constexpr int DOS_REMOVE_NOT_ANSWERING = -2;

// 0 when the file pszPath names ("c:\dir\file.txt", any case) was deleted, -1 otherwise.
// The path is resolved afresh from the drive's root, not from the listings in use, and the
// file it names now is deleted only when it is the file fileId names (the one a search listed,
// unchanged since: see CDosFileId) and a regular file that the user may write, as DOS refused
// read-only files: a file made or renamed since, one written to since, directories, links,
// devices and anything the path does not name exactly are left alone.
// The identity is asked of the file itself, never of a cache: on a network or FUSE drive
// through an open for reading, so that the server answers (a file the user may not read is not
// deleted there). The file is held open from that check to its unlink, so that its inode
// cannot be given to another file meanwhile, and no other file can take its place before it
// goes: it is moved aside first, into a directory beside it that only this user may write (or,
// where none can be made, to a name beside it that no one can guess), found there to be the
// held file and unlinked there. What is found not to be the held file goes back under its name;
// when another file has taken that name meanwhile, it stays where it was moved, and *pstrLeftAt
// (when given) is its host path. On a drive whose server numbers inodes itself and keeps no
// birth times (sshfs), a file put in the listed one's place with its size and times cannot be
// told from it: CDosFileId::TellsFromCopy says so before the user is asked.
// On a served drive, the removal is waited for through pWait (see CDosWait; without one, in one
// piece): its steps on the file run on a thread of the layer, and once the wait's handler gives
// up, DOS_REMOVE_NOT_ANSWERING comes back at once. The removal then stops at its next step: a
// file not yet moved stays as it is, one moved aside goes back under its name, and one that
// cannot go back is named by DosTakeLeftAside; only an unlink already asked of the server
// may still happen when it answers.
int DosRemove(const char* pszPath, const CDosFileId& fileId, std::string* pstrLeftAt = nullptr,
              CDosWait* pWait = nullptr);
// Moves into arrLeft what removals given up on left in their aside places since the last call:
// one line a file, "c:\dir\file.txt is now at <place> beside it".
void DosTakeLeftAside(std::vector<std::string>& arrLeft);
