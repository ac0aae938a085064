#include "dos/Remove.h"

#include "AsidePlace.h"
#include "ListedFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr unsigned NOT_REMOVABLE = _A_RDONLY | _A_SYSTEM | _A_VOLID | _A_SUBDIR;

bool IsRemovable(const CDriveContext& context, int fdDir, const char* pszName,
                 const CDosFileId& fileId) {
    BYTE nAttrib = 0;
    return CListedFile::IsFile(context, fdDir, pszName, fileId, nAttrib) &&
           (nAttrib & NOT_REMOVABLE) == 0;
}

} // namespace

int DosRemove(const char* pszPath, const CDosFileId& fileId, std::string* pstrLeftAt) {
    CListedFile file;
    CDosWait wait;
    if (!file.Find(pszPath, fileId, wait) || (file.GetAttrib() & NOT_REMOVABLE) != 0)
        return -1;
    const CDriveContext& context = file.GetContext();
    const int fdDir = file.GetDirectoryFd();
    const char* pszName = file.GetHostName();
    const CAsidePlace aside(fdDir, pszName);
    if (renameat2(fdDir, pszName, aside.GetFd(), aside.GetName(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL)
            return -1;
        return IsRemovable(context, fdDir, pszName, fileId) && unlinkat(fdDir, pszName, 0) == 0
                   ? 0
                   : -1;
    }
    if (IsRemovable(context, aside.GetFd(), aside.GetName(), fileId) &&
        unlinkat(aside.GetFd(), aside.GetName(), 0) == 0)
        return 0;
    if (renameat2(aside.GetFd(), aside.GetName(), fdDir, pszName, RENAME_NOREPLACE) != 0 &&
        pstrLeftAt) {
        const std::string strListed = file.GetHostPath();
        *pstrLeftAt = strListed.substr(0, strListed.rfind('/') + 1) + aside.GetRelativePath();
    }
    return -1;
}
