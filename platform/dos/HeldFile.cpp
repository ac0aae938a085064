#include "HeldFile.h"

#include <fcntl.h>

namespace {

bool SameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A regular file, a device or a FIFO alike never blocks an open so.
constexpr int LOOK_FLAGS = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;

} // namespace

bool CHeldFile::HoldListed(int fdDir, const char* pszName, const CDosFileId& fileId,
                           BYTE& nAttrib) {
    m_fdHeld.Reset(openat(fdDir, pszName, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!m_fdHeld)
        return false;
    bool bOtherMount = false;
    CDosFileId idNow;
    if (!LookAt(fdDir, pszName, m_fdHeld.Get(), m_stHeld, bOtherMount, idNow) ||
        !S_ISREG(m_stHeld.st_mode) || bOtherMount || idNow != fileId)
        return false;
    nAttrib = m_context.AttributesOf(pszName, m_stHeld, bOtherMount);
    return true;
}

bool CHeldFile::IsAt(int fdDir, const char* pszName) const {
    if (m_context.IsServed()) {
        struct stat st;
        bool bOtherMount = false;
        CDosFileId fileId;
        return LookAt(fdDir, pszName, m_fdHeld.Get(), st, bOtherMount, fileId) && !bOtherMount &&
               st.st_size == m_stHeld.st_size && st.st_mtim.tv_sec == m_stHeld.st_mtim.tv_sec &&
               st.st_mtim.tv_nsec == m_stHeld.st_mtim.tv_nsec;
    }
    struct stat stHeld;
    struct stat st;
    return fstat(m_fdHeld.Get(), &stHeld) == 0 &&
           fstatat(fdDir, pszName, &st, AT_SYMLINK_NOFOLLOW) == 0 && SameInode(st, stHeld);
}

bool CHeldFile::LookAt(int fdDir, const char* pszName, int fdSame, struct stat& st,
                       bool& bOtherMount, CDosFileId& fileId) const {
    if (!m_context.IsServed())
        return m_context.StatHeld(fdSame, st, bOtherMount, fileId);
    // Closed again at once: a FUSE daemon hides a file unlinked while it is open under another
    // name, and NFS renames it so, until the last close.
    const CFileDescriptor fdLook(openat(fdDir, pszName, LOOK_FLAGS));
    struct stat stLook;
    struct stat stSame;
    return fdLook && fstat(fdLook.Get(), &stLook) == 0 && fstat(fdSame, &stSame) == 0 &&
           SameInode(stLook, stSame) && m_context.StatHeld(fdLook.Get(), st, bOtherMount, fileId);
}
