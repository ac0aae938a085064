#include "DriveContext.h"

#include "dos/Find.h"

#include <algorithm>
#include <sys/statvfs.h>
#include <unistd.h>

std::shared_ptr<const CDriveContext> CDriveContext::ForRoot(int fdRoot) {
    struct stat st;
    if (fstat(fdRoot, &st) != 0)
        return nullptr;
    auto pContext = std::make_shared<CDriveContext>();
    pContext->m_nDevice = st.st_dev;
    struct statvfs fs;
    pContext->m_bReadOnlyFileSystem = fstatvfs(fdRoot, &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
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

bool CDriveContext::MayWrite(const struct stat& st) const {
    if (m_bReadOnlyFileSystem)
        return false;
    if (m_nUser == 0)
        return true;
    if (st.st_uid == m_nUser)
        return (st.st_mode & S_IWUSR) != 0;
    const bool bGroup = st.st_gid == m_nGroup || std::find(m_arrGroups.begin(), m_arrGroups.end(),
                                                           st.st_gid) != m_arrGroups.end();
    return (st.st_mode & (bGroup ? S_IWGRP : S_IWOTH)) != 0;
}

BYTE CDriveContext::AttributesOf(std::string_view strName, const struct stat& st) const {
    unsigned nAttrib = strName.front() == '.' ? _A_HIDDEN : _A_NORMAL;
    if (S_ISDIR(st.st_mode)) {
        nAttrib |= _A_SUBDIR;
        // A mount point belongs to another drive or to none: the walk, which asks for
        // directories only, must not enter it.
        if (st.st_dev != m_nDevice)
            nAttrib |= _A_SYSTEM;
    } else if (S_ISREG(st.st_mode)) {
        nAttrib |= _A_ARCH;
    } else {
        return static_cast<BYTE>(nAttrib | _A_SYSTEM);
    }
    if (!MayWrite(st))
        nAttrib |= _A_RDONLY;
    return static_cast<BYTE>(nAttrib);
}
