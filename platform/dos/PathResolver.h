// From a DOS path to the listing of a directory. Internal to platform/dos.
#pragma once

#include "Listing.h"
#include "dos/DosWalk.h"

#include <string>
#include <string_view>
#include <vector>

// "c:\dir\sub\last" split into its parts; views into the caller's text.
struct CDosPath {
    char m_chDrive = 0;
    std::vector<std::string_view> m_arrDirs;
    std::string_view m_strLast;
};

class CPathResolver {
public:
    // Deeper paths cannot be searched: every level of a walk holds a directory open.
    static constexpr std::size_t MAX_DEPTH = 512;

    // "<letter>:\" followed by components separated by '\'. False for any other form, an
    // empty component, a "." or ".." directory (which would lead out of the drive), or more
    // than MAX_DEPTH directories.
    static bool Split(std::string_view strPath, CDosPath& path);

    // Reads the directory that path.m_arrDirs names into listing for the walk pWalk (nullptr
    // for a plain search); 0 or a DOS error. The resolution starts from the deepest live
    // listing of an ancestor, and the new listing is made findable. For a walk, the files'
    // status is left for later where they can be found again (see CLaterDirectories), by
    // readers ahead of the walk always.
    static unsigned OpenDirectory(const CDosPath& path, CListingRef& listing,
                                  CDosWalk::CParts* pWalk);
    // The cache key of the directory strDirectory ("c:\dir\sub\") names: "C:\DIR\SUB".
    static bool KeyOf(std::string_view strDirectory, std::string& strKey);
    // The directory path.m_arrDirs names and every one on the way, read without the cache:
    // arrChain ends up holding the root first and that directory last. Listings already in
    // arrChain that lie on the path are kept rather than read again, so a caller that resolves
    // many paths in the order of their directories reads each directory once. 0 or a DOS
    // error; after an error arrChain holds what did resolve. A served drive is waited for
    // through wait.
    static unsigned OpenChain(const CDosPath& path, std::vector<CListingRef>& arrChain,
                              CDosWait& wait);
};
