#include "HostFile.h"

#include <cerrno>
#include <fcntl.h>

int RefusalOf(mode_t nMode) {
    if (S_ISREG(nMode))
        return 0;
    return S_ISDIR(nMode) ? EISDIR : EPERM;
}

CFileDescriptor OpenHostFile(const char* pszFileName, int nFlags, mode_t nMode, struct stat& st) {
    if (::stat(pszFileName, &st) == 0 && RefusalOf(st.st_mode) != 0) {
        errno = RefusalOf(st.st_mode);
        return CFileDescriptor();
    }
    // Nothing waits for a FIFO's other end or a device's answer, and a terminal does not become
    // the controlling one of a program started without one.
    CFileDescriptor fdFile(::open(pszFileName, nFlags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, nMode));
    if (!fdFile)
        return fdFile;
    const int fd = fdFile.Get();
    int nError = ::fstat(fd, &st) == 0 ? RefusalOf(st.st_mode) : errno;
    if (nError == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        nError = errno;
    if (nError == 0)
        return fdFile;
    fdFile.Reset();
    errno = nError;
    return fdFile;
}
