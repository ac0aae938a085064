#include "HostFile.h"

#include <cerrno>
#include <fcntl.h>

bool HasOtherEnd(mode_t nMode) {
    return S_ISFIFO(nMode) || S_ISSOCK(nMode);
}

namespace {

int RefusalOf(mode_t nMode) {
    if (S_ISDIR(nMode))
        return EISDIR;
    return HasOtherEnd(nMode) ? EPERM : 0;
}

} // namespace

CFileDescriptor OpenHostFile(const char* pszFileName, int nFlags, mode_t nMode, struct stat& st) {
    // Nothing waits for a FIFO's other end or a device's answer, and a terminal does not become
    // the controlling one of a program started without one.
    CFileDescriptor fdFile(::open(pszFileName, nFlags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, nMode));
    if (!fdFile)
        return fdFile;
    const int fd = fdFile.Get();
    const bool bExamined =
        ::fstat(fd, &st) == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
    const int nError = bExamined ? RefusalOf(st.st_mode) : errno;
    if (nError == 0)
        return fdFile;
    fdFile.Reset();
    errno = nError;
    return fdFile;
}
