#include "core/SaveFile.h"

#include "HostFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

IMPLEMENT_DYNAMIC(CSaveFile, CFile)

namespace {

// "a.txt" gives ".", "/a.txt" gives "/", and "dir/a.txt" gives "dir".
CString DirectoryOf(const CString& strPath) {
    const int nSlash = strPath.ReverseFind('/');
    if (nSlash < 0)
        return ".";
    return nSlash == 0 ? CString("/") : strPath.Left(nSlash);
}

unsigned NewFileMode() {
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives mode
    // 0644.
    const mode_t nMask = ::umask(0);
    ::umask(nMask);
    return 0666 & ~nMask;
}

// The directory entry reaches the disk too, so the rename outlives a crash.
void SyncDirectory(const CString& strDirectory) {
    const CFileDescriptor fdDir(::open(strDirectory, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fdDir)
        ::fsync(fdDir.Get());
}

} // namespace

CSaveFile::CSaveFile() = default;

CSaveFile::~CSaveFile() {
    // CFile's destructor reaches only CFile::Abort, so the temporary file has to be removed here.
    CSaveFile::Abort();
}

BOOL CSaveFile::OpenTarget(LPCSTR lpszTargetName, CFileException* pError) {
    Abort();
    const auto Fail = [&](int nError) {
        if (pError)
            *pError =
                CFileException(CFileException::OsErrorToException(nError), nError, lpszTargetName);
        return FALSE;
    };
    m_strTarget = lpszTargetName;
    m_nMode = NewFileMode();
    m_nOwner = m_nGroup = -1;
    struct stat st {};
    if (::lstat(lpszTargetName, &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char szResolved[PATH_MAX];
            if (!::realpath(lpszTargetName, szResolved) || ::stat(szResolved, &st) != 0)
                return Fail(errno);
            m_strTarget = szResolved;
        }
        // Refused before anything is made: opening a FIFO that no one reads would fail with
        // another error, and the message would depend on whether anyone does; a device keeps
        // nothing of a list written to it.
        if (RefusalOf(st.st_mode) != 0)
            return Fail(RefusalOf(st.st_mode));
        if ((st.st_mode & 0222) == 0)
            return Fail(EACCES);
        if (::access(m_strTarget, W_OK) != 0)
            return Fail(errno);
        m_nMode = st.st_mode & 07777;
        m_nOwner = static_cast<int>(st.st_uid);
        m_nGroup = static_cast<int>(st.st_gid);
    } else if (errno != ENOENT) {
        return Fail(errno);
    }
    CString strTemplate = DirectoryOf(m_strTarget) + "/.twinscan-XXXXXX";
    CFileDescriptor fdFile(::mkostemp(strTemplate.GetBuffer(strTemplate.GetLength()), O_CLOEXEC));
    strTemplate.ReleaseBuffer();
    if (!fdFile)
        return Fail(errno);
    m_strTemp = strTemplate;
    AttachHandle(std::move(fdFile), lpszTargetName);
    return TRUE;
}

void CSaveFile::Commit() {
    Flush();
    // Who may (root, or an owner keeping a group of its own) keeps the old owner and group;
    // anyone else's new file is theirs, as every new file is.
    if (m_nOwner >= 0) {
        [[maybe_unused]] const int nKept =
            ::fchown(GetHandle(), static_cast<uid_t>(m_nOwner), static_cast<gid_t>(m_nGroup));
    }
    if (::fchmod(GetHandle(), static_cast<mode_t>(m_nMode)) != 0)
        ThrowOsError(errno);
    Close();
    if (::rename(m_strTemp, m_strTarget) != 0)
        ThrowOsError(errno);
    m_strTemp.Empty();
    SyncDirectory(DirectoryOf(m_strTarget));
}

void CSaveFile::Abort() {
    CFile::Abort();
    if (m_strTemp.IsEmpty())
        return;
    ::unlink(m_strTemp);
    m_strTemp.Empty();
}

CString CSaveFile::GetWriteName() const {
    return m_strTemp;
}
