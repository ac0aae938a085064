// Where the directories of a walk that left files' status for later lie below their drive's
// root, so that those files can be looked at again once the walk has left their directories.
// Kept as a parent and two names a directory, a few dozen bytes. Each walk has its own.
// Internal to platform/dos; one thread only.
#pragma once

#include "core/FileDescriptor.h"

#include <memory>
#include <string>
#include <string_view>

class CLaterDirectories {
public:
    CLaterDirectories();
    ~CLaterDirectories();
    CLaterDirectories(const CLaterDirectories&) = delete;
    CLaterDirectories& operator=(const CLaterDirectories&) = delete;

    // Remembers strKey ("C:\DIR\SUB"), the subdirectory strHostName of the directory strKey
    // less its last component, or the drive root for a key of two characters ("C:"). False
    // when the parent is not remembered (or another key is where this one would go): the
    // directory's entries must then come with their status.
    bool Add(std::string_view strKey, std::string_view strHostName);
    // The path of strKey below its drive's root as the host names it ("dir/sub", "." for the
    // root); false when it is not remembered.
    bool HostPathOf(std::string_view strKey, std::string& strPath) const;
    // The directory strKey names, opened again from its drive's root without following a link
    // or leaving the root's mount (nothing is remembered where the system cannot open so).
    // None when it cannot be, with nError why: ENOENT where it is not remembered or is no longer
    // there the way the walk reached it (removed, renamed, a link or another mount in its place
    // or on the way), else the host's error (EACCES, EMFILE ...).
    CFileDescriptor Open(std::string_view strKey, int& nError) const;

private:
    struct CTable;
    std::unique_ptr<CTable> m_pTable;
};
