#include "core/File.h"

#include "HostFile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

int AccessFlags(UINT nOpenFlags) {
    switch (nOpenFlags & 3) {
    case CFile::modeWrite:
        return O_WRONLY;
    case CFile::modeReadWrite:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

// The lock that keeps out what the sharing mode denies; 0 when it denies nothing.
int LockFor(UINT nOpenFlags) {
    // flock is advisory: it holds back only openers that ask for a conflicting lock themselves. An
    // opener whose mode gives 0 here does not test the lock.
    switch (nOpenFlags & 0x70) {
    case CFile::shareExclusive:
    case CFile::shareDenyRead:
        // flock has no mode that bars readers alone, so denying read takes the exclusive lock,
        // which conflicts with the shared one too.
        return LOCK_EX;
    case CFile::shareDenyWrite:
        return LOCK_SH;
    default:
        return 0;
    }
}

} // namespace

BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus) {
    struct stat st {};
    if (::stat(lpszFileName, &st) != 0)
        return FALSE;
    rStatus.m_attribute = S_ISDIR(st.st_mode) ? directory : archive;
    // access lets root write even where no write bit is set, so the mode bits are tested as well.
    if ((st.st_mode & 0222) == 0 || ::access(lpszFileName, W_OK) != 0)
        rStatus.m_attribute |= readOnly;
    // A size beyond 32 bits is capped instead of wrapping: 5 GiB is reported as 4294967295, not as
    // 1 GiB.
    rStatus.m_size = st.st_size > off_t(UINT32_MAX) ? UINT32_MAX : static_cast<DWORD>(st.st_size);
    return TRUE;
}

CFile::CFile() = default;

CFile::~CFile() {
    Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    Abort();
    int nFlags = AccessFlags(nOpenFlags);
    if (nOpenFlags & modeCreate)
        nFlags |= O_CREAT;
    const auto Fail = [&](int nError) {
        if (pError)
            *pError =
                CFileException(CFileException::OsErrorToException(nError), nError, lpszFileName);
        return FALSE;
    };
    struct stat st {};
    CFileDescriptor fdFile = OpenHostFile(lpszFileName, nFlags, 0666, st);
    if (!fdFile)
        return Fail(errno);
    // Truncation waits until the lock is held, so a file another process has locked is not
    // emptied under it.
    const int nLock = LockFor(nOpenFlags);
    const bool bTruncate = (nOpenFlags & (modeCreate | modeNoTruncate)) == modeCreate;
    if ((nLock && ::flock(fdFile.Get(), nLock | LOCK_NB) != 0) ||
        (bTruncate && ::ftruncate(fdFile.Get(), 0) != 0))
        return Fail(errno);
    m_fdFile = std::move(fdFile);
    m_strFileName = lpszFileName;
    return TRUE;
}

void CFile::AttachHandle(CFileDescriptor fdFile, LPCSTR lpszFileName) {
    CFile::Abort();
    m_fdFile = std::move(fdFile);
    m_strFileName = lpszFileName;
}

void CFile::ThrowOsError(int nError) const {
    throw CFileException(CFileException::OsErrorToException(nError), nError, m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    UINT nRead = 0;
    while (nRead < nCount) {
        const ssize_t nGot =
            ::read(m_fdFile.Get(), static_cast<char*>(lpBuf) + nRead, nCount - nRead);
        if (nGot < 0 && errno == EINTR)
            continue;
        if (nGot < 0)
            ThrowOsError(errno);
        if (nGot == 0)
            break;
        nRead += static_cast<UINT>(nGot);
    }
    return nRead;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    UINT nWritten = 0;
    while (nWritten < nCount) {
        const ssize_t nPut =
            ::write(m_fdFile.Get(), static_cast<const char*>(lpBuf) + nWritten, nCount - nWritten);
        if (nPut < 0 && errno == EINTR)
            continue;
        if (nPut < 0)
            ThrowOsError(errno);
        if (nPut == 0)
            throw CFileException(CFileException::diskFull, ENOSPC, m_strFileName);
        nWritten += static_cast<UINT>(nPut);
    }
}

long CFile::Seek(long lOff, UINT nFrom) {
    const int nWhence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    const off_t nPos = ::lseek(m_fdFile.Get(), lOff, nWhence);
    if (nPos < 0)
        ThrowOsError(errno);
    return static_cast<long>(nPos);
}

DWORD CFile::GetLength() const {
    struct stat st {};
    if (::fstat(m_fdFile.Get(), &st) != 0)
        ThrowOsError(errno);
    return st.st_size > off_t(UINT32_MAX) ? UINT32_MAX : static_cast<DWORD>(st.st_size);
}

void CFile::Flush() {
    if (m_fdFile && ::fsync(m_fdFile.Get()) != 0 && errno != EINVAL)
        ThrowOsError(errno);
}

void CFile::Close() {
    // Linux closes the descriptor even when a signal interrupts the close.
    if (!m_fdFile.Close() && errno != EINTR)
        ThrowOsError(errno);
}

void CFile::Abort() {
    m_fdFile.Reset();
}
