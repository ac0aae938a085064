#include "HostFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool HasOtherEnd(mode_t nMode) {
    return S_ISFIFO(nMode) || S_ISSOCK(nMode);
}

int OpenHostFile(const char* pszFileName, int nFlags, mode_t nMode, struct stat& st) {
    // Nor may a terminal become the controlling one of a program started without one.
    const int hFile = ::open(pszFileName, nFlags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, nMode);
    if (hFile < 0)
        return -1;
    int nError = 0;
    if (::fstat(hFile, &st) != 0)
        nError = errno;
    else if (S_ISDIR(st.st_mode))
        nError = EISDIR;
    else if (HasOtherEnd(st.st_mode))
        nError = EPERM;
    else if (::fcntl(hFile, F_SETFL, ::fcntl(hFile, F_GETFL) & ~O_NONBLOCK) != 0)
        nError = errno;
    if (nError == 0)
        return hFile;
    ::close(hFile);
    errno = nError;
    return -1;
}
