/*
 * Deletes a listed file through its directory's descriptor, returning 0 on success and -1
 * otherwise.
 */
#include "dos/Remove.h"

#include "ListedFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr unsigned NOT_REMOVABLE = _A_RDONLY | _A_SYSTEM | _A_VOLID | _A_SUBDIR;

} // namespace

int DosRemove(const char* pszPath, const CDosFileId& fileId) {
    CListedFile file;
    if (!file.Find(pszPath, fileId) || (file.GetAttrib() & NOT_REMOVABLE) != 0)
        return -1;
    // Flags of 0 make unlinkat refuse directories.
    return unlinkat(file.GetDirectoryFd(), file.GetHostName(), 0) == 0 ? 0 : -1;
}
