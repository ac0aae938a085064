#include "DriveContext.h"

#include "KeyedHash.h"
#include "dos/Find.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A hash of what the file system gives as the file's handle (name_to_handle_at): on ext4, XFS,
// btrfs and tmpfs the inode number and its generation, drawn afresh for every file made; on NFS
// the server's handle, which holds the same. bGiven false, and 0, where it gives none.
std::uint64_t HandleHashOf(int fd, const char* pszName, bool& bGiven) {
    alignas(struct file_handle) unsigned char achBuffer[sizeof(struct file_handle) + MAX_HANDLE_SZ];
    auto* pHandle = reinterpret_cast<struct file_handle*>(achBuffer);
    pHandle->handle_bytes = MAX_HANDLE_SZ;
    int nMount = 0;
    bGiven = name_to_handle_at(fd, pszName, pHandle, &nMount, *pszName ? 0 : AT_EMPTY_PATH) == 0;
    return bGiven ? KeyedHash(pHandle->f_handle, pHandle->handle_bytes) : 0;
}

// Where the server or the FUSE daemon numbers files, an inode number in a listing need not be
// the one a look at the file gives, nor the same from one look to the next. FAT and exFAT keep
// no inode numbers at all: a file not in the kernel's cache is listed under a number made up for
// the listing, and gets another when it is looked at.
bool KeepsStableInodes(unsigned long nFileSystemType) {
    return !CDriveContext::IsServedFileSystem(nFileSystemType) &&
           nFileSystemType != static_cast<unsigned long>(MSDOS_SUPER_MAGIC) &&
           nFileSystemType != static_cast<unsigned long>(EXFAT_SUPER_MAGIC);
}

} // namespace

bool CDriveContext::IsServedFileSystem(unsigned long nFileSystemType) {
    constexpr unsigned long CIFS_MAGIC = 0xFF534D42;
    constexpr unsigned long SMB2_MAGIC = 0xFE534D42;
    for (const unsigned long nType :
         {static_cast<unsigned long>(FUSE_SUPER_MAGIC), static_cast<unsigned long>(NFS_SUPER_MAGIC),
          static_cast<unsigned long>(SMB_SUPER_MAGIC), CIFS_MAGIC, SMB2_MAGIC,
          static_cast<unsigned long>(V9FS_MAGIC), static_cast<unsigned long>(CEPH_SUPER_MAGIC),
          static_cast<unsigned long>(AFS_SUPER_MAGIC), static_cast<unsigned long>(AFS_FS_MAGIC)}) {
        if (nFileSystemType == nType)
            return true;
    }
    return false;
}

std::shared_ptr<const CDriveContext> CDriveContext::ForRoot(int fdRoot) {
    struct statx stx;
    if (statx(fdRoot, "", AT_EMPTY_PATH, STATX_MNT_ID, &stx) != 0)
        return nullptr;
    auto pContext = std::make_shared<CDriveContext>();
    pContext->m_nDevice = makedev(stx.stx_dev_major, stx.stx_dev_minor);
    pContext->m_bMountKnown = (stx.stx_mask & STATX_MNT_ID) != 0;
    pContext->m_nMount = stx.stx_mnt_id;
    struct statvfs fs;
    pContext->m_bReadOnlyFileSystem = fstatvfs(fdRoot, &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
    struct statfs fsType;
    const bool bTypeKnown = fstatfs(fdRoot, &fsType) == 0;
    pContext->m_bServed = !bTypeKnown || IsServedFileSystem(fsType.f_type);
    pContext->m_bDaemonServed =
        !bTypeKnown || fsType.f_type == static_cast<decltype(fsType.f_type)>(FUSE_SUPER_MAGIC);
    pContext->m_bStableInodes = bTypeKnown && KeepsStableInodes(fsType.f_type);
    pContext->m_nUser = geteuid();
    pContext->m_nGroup = getegid();
    const int nGroups = getgroups(0, nullptr);
    if (nGroups > 0) {
        pContext->m_arrGroups.resize(static_cast<std::size_t>(nGroups));
        const int nRead = getgroups(nGroups, pContext->m_arrGroups.data());
        pContext->m_arrGroups.resize(static_cast<std::size_t>(std::max(nRead, 0)));
    }
    return pContext;
}

bool CDriveContext::StatAt(int fdDir, const char* pszName, struct stat& st, bool& bOtherMount,
                           CDosFileId* pFileId) const {
    const int nFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (*pszName ? 0 : AT_EMPTY_PATH);
    return Look(fdDir, pszName, nFlags, st, bOtherMount, pFileId);
}

bool CDriveContext::StatHeld(int fd, struct stat& st, bool& bOtherMount, CDosFileId& fileId) const {
    // Only AT_STATX_FORCE_SYNC gets past the kernel's copy of a FUSE or NFS file's status; on
    // sshfs a status asked so of a name, or of a file opened O_PATH, still comes from the
    // daemon's own copy (20 s old at most), which only an open for reading brings up to date.
    return Look(fd, "", AT_EMPTY_PATH | (m_bServed ? AT_STATX_FORCE_SYNC : 0), st, bOtherMount,
                &fileId);
}

bool CDriveContext::Look(int fd, const char* pszName, int nFlags, struct stat& st,
                         bool& bOtherMount, CDosFileId* pFileId) const {
    struct statx stx;
    if (statx(fd, pszName, nFlags, STATX_BASIC_STATS | STATX_BTIME | STATX_MNT_ID, &stx) != 0)
        return false;
    st = {};
    st.st_dev = makedev(stx.stx_dev_major, stx.stx_dev_minor);
    st.st_ino = stx.stx_ino;
    st.st_mode = stx.stx_mode;
    st.st_nlink = stx.stx_nlink;
    st.st_uid = stx.stx_uid;
    st.st_gid = stx.stx_gid;
    st.st_size = static_cast<off_t>(stx.stx_size);
    st.st_mtim.tv_sec = stx.stx_mtime.tv_sec;
    st.st_mtim.tv_nsec = stx.stx_mtime.tv_nsec;
    // Without mount ids (kernels before 5.8) the root of a mount still shows as such.
    if (m_bMountKnown && (stx.stx_mask & STATX_MNT_ID) != 0)
        bOtherMount = stx.stx_mnt_id != m_nMount;
    else
        bOtherMount = (stx.stx_attributes_mask & stx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    if (pFileId && S_ISREG(st.st_mode))
        *pFileId = FileIdOf(fd, pszName, stx);
    return true;
}

// Every field that tells this file from one made in its place, or from itself as it was
// before a write. The birth time is what no system call can set: a file the user never saw
// cannot take it over even where the inode number and the other fields can be made to agree.
// Where the file system keeps none, what a copy cannot take along either: the status-change
// time, which every change of a name or an inode sets to the clock (so it is compared only
// before anything moves), and the handle's inode generation.
CDosFileId CDriveContext::FileIdOf(int fd, const char* pszName, const struct statx& stx) const {
    const bool bBorn = (stx.stx_mask & STATX_BTIME) != 0;
    // A FUSE daemon's handle names the node it keeps for a path, whichever file is there.
    bool bHandle = false;
    const std::uint64_t nHandleHash =
        bBorn || m_bDaemonServed ? 0 : HandleHashOf(fd, pszName, bHandle);
    const std::uint64_t arrFields[] = {
        stx.stx_dev_major,
        stx.stx_dev_minor,
        stx.stx_ino,
        static_cast<std::uint64_t>(bBorn ? stx.stx_btime.tv_sec : stx.stx_ctime.tv_sec),
        bBorn ? stx.stx_btime.tv_nsec : stx.stx_ctime.tv_nsec,
        stx.stx_size,
        static_cast<std::uint64_t>(stx.stx_mtime.tv_sec),
        stx.stx_mtime.tv_nsec,
        nHandleHash,
    };
    const bool bTellsCopies = bBorn || bHandle;
    std::uint64_t nFingerprint =
        KeyedHash(arrFields, sizeof arrFields) & (CDosFileId::MASK & ~CDosFileId::COPY_PASSES);
    if (!bTellsCopies)
        nFingerprint |= CDosFileId::COPY_PASSES;
    return {nFingerprint != 0 ? nFingerprint : 1};
}

bool CDriveContext::MayWrite(const struct stat& st) const {
    if (m_bReadOnlyFileSystem || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return m_nUser == 0 || (AccessBits(st) & S_IWOTH) != 0;
}

bool CDriveContext::MaySearch(const struct stat& st) const {
    return m_nUser == 0 || (AccessBits(st) & S_IXOTH) != 0;
}

unsigned CDriveContext::AccessBits(const struct stat& st) const {
    if (st.st_uid == m_nUser)
        return (st.st_mode >> 6) & 7;
    const bool bGroup = st.st_gid == m_nGroup || std::find(m_arrGroups.begin(), m_arrGroups.end(),
                                                           st.st_gid) != m_arrGroups.end();
    return bGroup ? (st.st_mode >> 3) & 7 : st.st_mode & 7;
}

BYTE CDriveContext::AttributesOf(std::string_view strName, const struct stat& st,
                                 bool bOtherMount) const {
    unsigned nAttrib = strName.front() == '.' ? _A_HIDDEN : _A_NORMAL;
    if (S_ISDIR(st.st_mode)) {
        nAttrib |= _A_SUBDIR;
        // A mount point belongs to another drive or to none.
        if (st.st_dev != m_nDevice || bOtherMount)
            nAttrib |= _A_SYSTEM;
    } else if (S_ISREG(st.st_mode)) {
        // A file mounted over one of the drive's is another file system's: the walk does
        // not list it, as it does not enter a directory mounted so.
        if (st.st_dev != m_nDevice || bOtherMount)
            return static_cast<BYTE>(nAttrib | _A_SYSTEM);
        nAttrib |= _A_ARCH;
    } else {
        return static_cast<BYTE>(nAttrib | _A_SYSTEM);
    }
    if (!MayWrite(st))
        nAttrib |= _A_RDONLY;
    return static_cast<BYTE>(nAttrib);
}

// Any type but DT_REG becomes a system entry, so directories and entries of unknown type must go
// through AttributesOf.
BYTE CDriveContext::AttributesOfType(std::string_view strName, unsigned char nType) {
    const unsigned nAttrib = strName.front() == '.' ? _A_HIDDEN : _A_NORMAL;
    return static_cast<BYTE>(nAttrib | (nType == DT_REG ? _A_ARCH : _A_SYSTEM));
}
