// From a DOS path to the listing of a directory. Internal to platform/dos.
#pragma once

#include "Listing.h"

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

    // Reads the directory that path.m_arrDirs names into listing; 0 or a DOS error. With
    // bCached the resolution starts from the deepest live listing of an ancestor and the new
    // listing is made findable; without, every directory on the way is read afresh.
    static unsigned OpenDirectory(const CDosPath& path, bool bCached, CListingRef& listing);
};
