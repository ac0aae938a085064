#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The baseline the search is measured against: the least a walk of a tree can do on Linux.
// It lists each directory with getdents64, examines every entry with fstatat relative to the
// open directory, enters the subdirectories that lie on the root's device, and keeps nothing.
class CBareWalk {
public:
    struct CCounts {
        std::uint64_t m_nFiles = 0;       // regular files
        std::uint64_t m_nDirectories = 0; // directories below the root
        // Regular files neither hidden (leading '.') nor under a hidden directory: the files a
        // search that leaves hidden entries out should find.
        std::uint64_t m_nVisibleFiles = 0;
        std::uint64_t m_nUnreadable = 0; // directories that could not be opened or listed
    };

    // Walks the tree under pszRoot; false (and no counts) when the root cannot be opened.
    bool Run(const char* pszRoot);

    const CCounts& GetCounts() const { return m_counts; }

private:
    void WalkDirectory(int fdDir, dev_t nDevice, bool bInHidden, std::size_t nDepth);
    char* BufferFor(std::size_t nDepth);

    CCounts m_counts;
    // One listing buffer per level: a level's buffer is still being read while its
    // subdirectories are walked.
    std::vector<std::unique_ptr<char[]>> m_arrBuffers;
};
