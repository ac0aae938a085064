#include "core/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

void CFileDescriptor::Reset(int fd) noexcept {
    const int fdOld = std::exchange(m_fd, fd);
    if (fdOld < 0 || fdOld == fd)
        return;
    const int nError = errno;
    ::close(fdOld);
    errno = nError;
}

bool CFileDescriptor::Close() {
    return m_fd < 0 || ::close(std::exchange(m_fd, -1)) == 0;
}
