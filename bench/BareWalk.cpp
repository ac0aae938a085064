#include "BareWalk.h"

#include "core/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr std::size_t BUFFER_SIZE = std::size_t{32} * 1024;
constexpr int DIRECTORY_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The record getdents64 fills, as the kernel lays it out.
struct CLinuxDirent64 {
    std::uint64_t d_ino;
    std::int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    // Runs on past its declared size, up to a terminating NUL inside the record.
    char d_name[1];
};

bool IsDotOrDotDot(const char* pszName) {
    return pszName[0] == '.' && (pszName[1] == '\0' || (pszName[1] == '.' && pszName[2] == '\0'));
}

} // namespace

bool CBareWalk::Run(const char* pszRoot) {
    m_counts = CCounts();
    const CFileDescriptor fdRoot(open(pszRoot, DIRECTORY_FLAGS));
    struct stat st;
    if (!fdRoot || fstat(fdRoot.Get(), &st) != 0)
        return false;
    WalkDirectory(fdRoot.Get(), st.st_dev, false, 0);
    return true;
}

char* CBareWalk::BufferFor(std::size_t nDepth) {
    // Growing the vector moves the pointers, not the buffers they own, so the pBuffer held by each
    // outer level stays valid.
    while (m_arrBuffers.size() <= nDepth)
        m_arrBuffers.push_back(std::make_unique<char[]>(BUFFER_SIZE));
    return m_arrBuffers[nDepth].get();
}

void CBareWalk::WalkDirectory(int fdDir, dev_t nDevice, bool bInHidden, std::size_t nDepth) {
    char* pBuffer = BufferFor(nDepth);
    for (;;) {
        const long nRead = syscall(SYS_getdents64, fdDir, pBuffer, BUFFER_SIZE);
        if (nRead < 0)
            ++m_counts.m_nUnreadable;
        if (nRead <= 0)
            return;
        for (long nOffset = 0; nOffset < nRead;) {
            const auto* pEntry = reinterpret_cast<const CLinuxDirent64*>(pBuffer + nOffset);
            nOffset += pEntry->d_reclen;
            const char* pszName = pEntry->d_name;
            if (IsDotOrDotDot(pszName))
                continue;
            struct stat st;
            if (fstatat(fdDir, pszName, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            const bool bHidden = bInHidden || pszName[0] == '.';
            if (S_ISREG(st.st_mode)) {
                ++m_counts.m_nFiles;
                m_counts.m_nVisibleFiles += bHidden ? 0 : 1;
                continue;
            }
            if (!S_ISDIR(st.st_mode))
                continue;
            ++m_counts.m_nDirectories;
            if (st.st_dev != nDevice)
                continue;
            const CFileDescriptor fdChild(openat(fdDir, pszName, DIRECTORY_FLAGS));
            if (!fdChild) {
                ++m_counts.m_nUnreadable;
                continue;
            }
            WalkDirectory(fdChild.Get(), nDevice, bHidden, nDepth + 1);
        }
    }
}
