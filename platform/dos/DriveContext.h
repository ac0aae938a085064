// What every listing of one drive shares: the device and mount of its root and who is asking.
// Internal to platform/dos.
#pragma once

#include "core/Types.h"
#include "dos/Find.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

class CDriveContext {
public:
    // Taken once when a resolution starts at the drive root, so that the credentials are
    // those of the process at that moment (a forked child that dropped privileges sees its
    // own) without asking the kernel again for every directory below.
    static std::shared_ptr<const CDriveContext> ForRoot(int fdRoot);
    // Whether a file system of this type (statfs's f_type) has its files served by a server
    // over a network or by a FUSE daemon.
    static bool IsServedFileSystem(unsigned long nFileSystemType);

    dev_t GetDevice() const { return m_nDevice; }
    // Whether a server over a network or a FUSE daemon serves the drive's files: each answer
    // may take a round trip, or never come.
    bool IsServed() const { return m_bServed; }
    // Whether the drive's file system gives a file the same inode number from one look to the
    // next and in its directory's listing: not so where files are served, as the server or
    // the daemon numbers them, nor on FAT and exFAT, which keep no inode numbers; a file there
    // cannot be found again by its inode, so its status is read with its directory.
    bool HasStableInodes() const { return m_bStableInodes; }

    // The status of pszName in fdDir, links not followed, or of fdDir itself when pszName is
    // empty; bOtherMount tells an entry that another mount covers, a bind mount of the drive's
    // own file system included, whether a directory or a file. With pFileId, a regular file's
    // identity too. False when it cannot be examined.
    bool StatAt(int fdDir, const char* pszName, struct stat& st, bool& bOtherMount,
                CDosFileId* pFileId = nullptr) const;

    // What StatAt gives of the regular file fd holds, with its identity, asked of the file
    // system itself even where a server answers: on a served drive fd must be open for reading
    // (an open is what makes a FUSE daemon ask its server), and the answer is then as fresh as
    // that open.
    bool StatHeld(int fd, struct stat& st, bool& bOtherMount, CDosFileId& fileId) const;

    // The DOS attribute byte of an entry named strName with this status. An entry on another
    // device or mount is a system entry: the walk, which asks for directories and files only,
    // neither enters nor lists it.
    BYTE AttributesOf(std::string_view strName, const struct stat& st, bool bOtherMount) const;
    // What AttributesOf tells of an entry that is not a directory from the type getdents gave
    // (DT_REG and the like) alone: all but read-only.
    static BYTE AttributesOfType(std::string_view strName, unsigned char nType);

    // Whether the entries of the directory with this status may be examined, judged as
    // MayWrite judges; root may examine every directory's.
    bool MaySearch(const struct stat& st) const;

private:
    // Judged from the mode bits against the effective user and groups (access control lists
    // are not consulted); a mode without any write bit is read-only even to root, as DOS saw
    // the read-only attribute; root may write everything else on a writable file system.
    bool MayWrite(const struct stat& st) const;
    // The owner's, the group's or the others' three permission bits, whichever apply to the
    // effective user and groups, moved to the others' place.
    unsigned AccessBits(const struct stat& st) const;

    bool Look(int fd, const char* pszName, int nFlags, struct stat& st, bool& bOtherMount,
              CDosFileId* pFileId) const;
    // The identity of the file named pszName in fd (fd itself when pszName is empty) that stx
    // describes.
    CDosFileId FileIdOf(int fd, const char* pszName, const struct statx& stx) const;

    dev_t m_nDevice = 0;
    std::uint64_t m_nMount = 0;
    bool m_bMountKnown = false;
    bool m_bReadOnlyFileSystem = false;
    bool m_bServed = false;
    bool m_bDaemonServed = false; // FUSE: file handles name the daemon's nodes, not the files
    bool m_bStableInodes = true;
    uid_t m_nUser = 0;
    gid_t m_nGroup = 0;
    std::vector<gid_t> m_arrGroups;
};
