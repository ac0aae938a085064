/*
 * Gives the DOS tests listings as plain values, built by driving find first and find next to their
 * end, and sets up the host side with links, file times and a drive table. The name list and the
 * identity lookup both go through the same listing loop.
 */
#include "DosTestTree.h"

#include "dos/DriveTable.h"
#include "dos/Find.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

// The loop ends on the first nonzero result, so a failed search and an exhausted one both just
// stop, and the error code is dropped.
std::vector<CListedEntry> ListEntries(const std::string& strPattern, unsigned nAttrib) {
    std::vector<CListedEntry> arrEntries;
    _find_t find;
    for (unsigned nResult = _dos_findfirst(strPattern.c_str(), nAttrib, &find); nResult == 0;
         nResult = _dos_findnext(&find))
        arrEntries.push_back(
            {find.name, find.attrib, find.size, find.wr_time, find.wr_date, find.file_id});
    return arrEntries;
}

std::vector<std::string> ListNames(const std::string& strPattern, unsigned nAttrib) {
    std::vector<std::string> arrNames;
    for (const CListedEntry& entry : ListEntries(strPattern, nAttrib))
        arrNames.push_back(entry.m_strName);
    return arrNames;
}

// For "c:\dir\NAME.TXT" this lists "c:\dir\*.*" and compares with NAME.TXT. The comparison is
// case-sensitive, so callers must pass the listed spelling. Attribute 0 leaves out directories and
// hidden files.
CDosFileId FileIdOf(const std::string& strPath) {
    const std::size_t nSlash = strPath.rfind('\\');
    for (const CListedEntry& entry : ListEntries(strPath.substr(0, nSlash + 1) + "*.*", 0)) {
        if (entry.m_strName == strPath.substr(nSlash + 1))
            return entry.m_fileId;
    }
    return {};
}

void MakeLink(const CTempTree& tree, const std::string& strTarget, const std::string& strRelative) {
    if (symlink(strTarget.c_str(), tree.Path(strRelative).c_str()) != 0)
        throw std::runtime_error("cannot make link " + strRelative);
}

void SetModified(const CTempTree& tree, const std::string& strRelative, long long nTime) {
    const timespec arrTimes[2] = {{static_cast<time_t>(nTime), 0}, {static_cast<time_t>(nTime), 0}};
    if (utimensat(AT_FDCWD, tree.Path(strRelative).c_str(), arrTimes, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("cannot set the time of " + strRelative);
}

void CDosTreeTest::SetUp() {
    DosSetDriveTable(("c=" + m_tree.Root()).c_str());
}

// The count includes "." and ".." and the descriptor of this very listing, so only the difference
// between two counts means something.
std::size_t CountOpenDescriptors() {
    std::size_t nCount = 0;
    DIR* pDir = opendir("/proc/self/fd");
    while (pDir && readdir(pDir))
        ++nCount;
    if (pDir)
        closedir(pDir);
    return nCount;
}
