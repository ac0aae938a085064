// A file about to be deleted, held open from the check that it is the listed one to its unlink,
// so that its inode cannot be given to another file meanwhile, and looked at in the file itself:
// on a served drive through an open that makes the server answer, not a cache. Internal to
// platform/dos.
#pragma once

#include "DriveContext.h"
#include "core/FileDescriptor.h"
#include "core/Types.h"
#include "dos/DosEntry.h"

#include <sys/stat.h>

class CHeldFile {
public:
    explicit CHeldFile(const CDriveContext& context) : m_context(context) {}

    // Holds the file named pszName in fdDir, links not followed, and checks it is, at this
    // moment, a regular file of the drive (not one mounted there) whose identity is fileId.
    // Its attributes in nAttrib. False when it is not, or cannot be looked at.
    bool HoldListed(int fdDir, const char* pszName, const CDosFileId& fileId, BYTE& nAttrib);
    // Whether pszName in fdDir leads to the held file now, as far as the drive can tell: the
    // same inode (the hold keeps its number from being given to another file), and on a served
    // drive, where the server or the daemon numbers inodes, also the size and last-write time
    // the file had when it was held, asked afresh.
    bool IsAt(int fdDir, const char* pszName) const;

private:
    // The status and identity of pszName in fdDir, asked of the file itself; where the drive
    // is served, through an open for reading of that name, which must lead to the same inode
    // as fdSame when fdSame is given.
    bool LookAt(int fdDir, const char* pszName, int fdSame, struct stat& st, bool& bOtherMount,
                CDosFileId& fileId) const;

    const CDriveContext& m_context;
    CFileDescriptor m_fdHeld; // O_PATH: holds the inode without reading it
    struct stat m_stHeld = {};
};
