#pragma once

#include <atomic>
#include <barrier>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// What any search that lists twin names must ask of the kernel, and nothing more: the
// reference the search benchmark measures the companion against.
//
// Every directory is opened with openat from its parent's descriptor and read with
// getdents64; an entry's type comes from d_type (fstatat only where the file system leaves it
// DT_UNKNOWN). Hidden entries (a leading '.') are left out and hidden directories not entered,
// as the search leaves out entries flagged hidden; only regular files count. Each file is kept
// as its directory and name, so that once the tree is read, statx (size and last-write time)
// is called for just the files whose name, ASCII letters upper-cased, occurs twice or more.
//
// On N threads the directories are shared through a queue, and the twin count and the statx
// calls are split N ways too. Descriptors stay bounded: a thread holds one per level it has
// descended, and the queue at most a few per thread.
class CReferenceWalk {
public:
    struct CCounts {
        std::uint64_t m_nFiles = 0;       // regular files found
        std::uint64_t m_nDirectories = 0; // directories below the root that were entered
        std::uint64_t m_nNames = 0;       // different names among the files
        std::uint64_t m_nTwinNames = 0;   // names that occur twice or more
        std::uint64_t m_nStatted = 0;     // files with such a name that statx found
        std::uint64_t m_nStatFailed = 0;  // files with such a name that statx did not find
        std::uint64_t m_nUnreadable = 0;  // directories that could not be opened or listed
        std::uint64_t m_nTypeLookups = 0; // entries whose type took an fstatat
    };

    explicit CReferenceWalk(unsigned nThreads);

    // Walks the tree under pszRoot; false (and no counts) when the root cannot be opened.
    bool Run(const char* pszRoot);

    const CCounts& GetCounts() const { return m_counts; }

private:
    // A directory or a file: where its name lies in its worker's arena, and the directory
    // holding it (a reference, see MakeRef).
    struct CDirectory {
        std::uint64_t m_nParent;
        std::uint32_t m_nName;
        std::uint32_t m_nLength;
    };
    struct CFile {
        std::uint64_t m_nHash; // of the name with ASCII letters upper-cased
        std::uint64_t m_nDirectory;
        std::uint32_t m_nName;
        std::uint32_t m_nLength;
    };
    struct CQueued {
        int m_fd;
        std::uint64_t m_nDirectory;
    };
    // What one thread found. Only its own thread writes it while the tree is read; the twin
    // flags are written by the thread whose share of the names a file's name falls in.
    struct CWorker {
        std::vector<char> m_arrNames;
        std::vector<CDirectory> m_arrDirectories;
        std::vector<CFile> m_arrFiles;
        std::vector<std::uint8_t> m_arrTwin;
        std::vector<std::uint64_t> m_arrShareSizes; // files per share of the names
        std::unique_ptr<char[]> m_pBuffer;
        CCounts m_counts;
    };

    void Work(unsigned nWorker);
    bool Pop(CQueued& queued);
    bool Offer(int fdDir, std::uint64_t nDirectory);
    void ReadDirectory(unsigned nWorker, int fdDir, std::uint64_t nDirectory);
    void AddEntry(CWorker& worker, std::uint64_t nDirectory, const char* pszName, bool bFile) const;
    void MarkTwins(unsigned nShare, CCounts& counts);
    void StatTwins(unsigned nPart, CCounts& counts) const;
    void StatRun(const CWorker& worker, std::size_t nBegin, std::size_t nEnd, std::size_t nTwins,
                 std::vector<char>& arrPath, CCounts& counts) const;
    bool SameName(unsigned nWorkerA, const CFile& a, unsigned nWorkerB, const CFile& b) const;
    void AppendDirectoryPath(std::uint64_t nDirectory, std::vector<char>& arrPath) const;
    unsigned ShareOf(std::uint64_t nHash) const;

    const unsigned m_nThreads;
    int m_fdRoot = -1;
    std::vector<CWorker> m_arrWorkers;
    CCounts m_counts;
    std::barrier<> m_barrier;

    std::mutex m_mutex;
    std::condition_variable m_cvQueue;
    std::vector<CQueued> m_arrQueue;
    unsigned m_nIdle = 0;
    // The queue's length, read without the lock to decide whether to offer a directory.
    std::atomic<std::size_t> m_nQueued = 0;
};
