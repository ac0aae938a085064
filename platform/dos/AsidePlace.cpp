#include "AsidePlace.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int MAX_TRIES = 4;

std::string UnguessableName() {
    std::uint64_t nRandom = 0;
    if (getrandom(&nRandom, sizeof nRandom, 0) != static_cast<ssize_t>(sizeof nRandom))
        return {};
    char szName[32];
    std::snprintf(szName, sizeof szName, ".twinscan-%016llx",
                  static_cast<unsigned long long>(nRandom));
    return szName;
}

// The directory just made under strName, unless it is another user's: one put there since, or
// the one made, where the file system gives new directories another owner. Either way it is
// not one to move anything into; only an empty one can be removed in its place.
CFileDescriptor OpenMade(int fdDir, const std::string& strName) {
    CFileDescriptor fd(
        openat(fdDir, strName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (fd && (fstat(fd.Get(), &st) != 0 || st.st_uid != geteuid()))
        fd.Reset();
    return fd;
}

bool OthersMayNotWrite(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool IsHeld(int fdDir, const std::string& strName, int fdHeld) {
    struct stat stNamed;
    struct stat stHeld;
    return fstatat(fdDir, strName.c_str(), &stNamed, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstat(fdHeld, &stHeld) == 0 && stNamed.st_dev == stHeld.st_dev &&
           stNamed.st_ino == stHeld.st_ino;
}

} // namespace

CAsidePlace::CAsidePlace(int fdDir, const char* pszName) : m_fdDir(fdDir), m_fdAside(fdDir) {
    for (int nTry = 0; nTry < MAX_TRIES; ++nTry) {
        std::string strMade = UnguessableName();
        if (strMade.empty())
            break;
        if (mkdirat(fdDir, strMade.c_str(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        m_fdMade = OpenMade(fdDir, strMade);
        if (m_fdMade) {
            m_strMade = std::move(strMade);
            break;
        }
        // Made for another owner (root on a share that maps it to nobody), or swapped since.
        unlinkat(fdDir, strMade.c_str(), AT_REMOVEDIR);
        break;
    }
    if (m_fdMade && OthersMayNotWrite(m_fdMade.Get())) {
        m_fdAside = m_fdMade.Get();
        m_strName = pszName;
        return;
    }
    m_strName = UnguessableName();
}

CAsidePlace::~CAsidePlace() {
    // Only an empty directory can be removed so; one that another user renamed to its name
    // in the moment after the check is the most this could remove in its place.
    if (m_fdMade && IsHeld(m_fdDir, m_strMade, m_fdMade.Get()))
        unlinkat(m_fdDir, m_strMade.c_str(), AT_REMOVEDIR);
}

std::string CAsidePlace::GetRelativePath() const {
    return m_fdAside == m_fdMade.Get() ? m_strMade + '/' + m_strName : m_strName;
}
