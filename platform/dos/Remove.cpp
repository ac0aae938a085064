#include "dos/Remove.h"

#include "PathResolver.h"
#include "dos/DosPattern.h"
#include "dos/Find.h"
#include "dos/ShortName.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr unsigned NOT_REMOVABLE = _A_RDONLY | _A_SYSTEM | _A_VOLID | _A_SUBDIR;

} // namespace

int DosRemove(const char* pszPath) {
    CDosPath path;
    char szShort[CShortName::MAX_LENGTH + 1];
    if (!pszPath || !CPathResolver::Split(pszPath, path) ||
        CDosPattern::HasWildcards(path.m_strLast) ||
        !CShortName::Normalize(path.m_strLast, szShort))
        return -1;
    CListingRef listing;
    if (CPathResolver::OpenDirectory(path, false, listing) != 0)
        return -1;
    const CDosListing::CEntry* pEntry = listing->FindShort(szShort);
    if (!pEntry || (pEntry->m_nAttrib & NOT_REMOVABLE) != 0)
        return -1;
    return unlinkat(listing->GetFd(), listing->HostName(*pEntry), 0) == 0 ? 0 : -1;
}
