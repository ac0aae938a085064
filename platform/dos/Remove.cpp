#include "dos/Remove.h"

#include "PathResolver.h"
#include "Volumes.h"
#include "dos/DosPattern.h"
#include "dos/ShortName.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned NOT_REMOVABLE = _A_RDONLY | _A_SYSTEM | _A_VOLID | _A_SUBDIR;

} // namespace

int DosRemove(const char* pszPath, const CDosFileId& fileId) {
    CDosPath path;
    char szShort[CShortName::MAX_LENGTH + 1];
    dev_t nDevice = 0;
    if (!pszPath || !CVolumes::DeviceOf(fileId.m_wVolume, nDevice) ||
        !CPathResolver::Split(pszPath, path) || CDosPattern::HasWildcards(path.m_strLast) ||
        !CShortName::Normalize(path.m_strLast, szShort))
        return -1;
    CListingRef listing;
    if (CPathResolver::OpenDirectory(path, false, listing) != 0)
        return -1;
    const CDosListing::CEntry* pEntry = listing->FindShort(szShort);
    if (!pEntry || (pEntry->m_nAttrib & NOT_REMOVABLE) != 0)
        return -1;
    // Checked again at the last moment: the listing is already a moment old.
    const char* pszHost = listing->HostName(*pEntry);
    struct stat st;
    if (fstatat(listing->GetFd(), pszHost, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_dev != nDevice || st.st_ino != fileId.m_nInode)
        return -1;
    return unlinkat(listing->GetFd(), pszHost, 0) == 0 ? 0 : -1;
}
