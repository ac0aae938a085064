#include "ReferenceWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>

namespace {

constexpr std::size_t BUFFER_SIZE = std::size_t{32} * 1024;
constexpr int DIRECTORY_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Enough ready directories that a thread coming back for work seldom waits, few enough that
// the descriptors they hold stay a handful per thread.
constexpr std::size_t QUEUE_PER_THREAD = 2;
constexpr std::uint64_t ROOT = std::numeric_limits<std::uint64_t>::max();
constexpr unsigned REF_WORKER_SHIFT = 40;
constexpr std::uint32_t NO_WORKER = std::numeric_limits<std::uint32_t>::max();
// From this many files to look at in one directory, opening it costs less than looking its
// path up for each of them.
constexpr std::size_t OPEN_DIRECTORY_TWINS = 2;

// A directory record is named by the worker that holds it and its index there.
std::uint64_t MakeRef(unsigned nWorker, std::size_t nIndex) {
    return (std::uint64_t{nWorker} << REF_WORKER_SHIFT) | nIndex;
}

unsigned RefWorker(std::uint64_t nRef) {
    return static_cast<unsigned>(nRef >> REF_WORKER_SHIFT);
}

std::size_t RefIndex(std::uint64_t nRef) {
    return static_cast<std::size_t>(nRef & ((std::uint64_t{1} << REF_WORKER_SHIFT) - 1));
}

char UpperAscii(char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// FNV-1a over the upper-cased bytes, then a finalizer: the low bits pick a slot, the high
// ones a thread's share, and FNV alone mixes short names poorly into either.
std::uint64_t HashUpper(const char* pszName, std::size_t nLength) {
    std::uint64_t nHash = 0xcbf29ce484222325ULL;
    for (std::size_t i = 0; i < nLength; ++i) {
        nHash ^= static_cast<unsigned char>(UpperAscii(pszName[i]));
        nHash *= 0x100000001b3ULL;
    }
    nHash ^= nHash >> 33;
    nHash *= 0xff51afd7ed558ccdULL;
    nHash ^= nHash >> 33;
    nHash *= 0xc4ceb9fe1a85ec53ULL;
    return nHash ^ (nHash >> 33);
}

void Add(CReferenceWalk::CCounts& total, const CReferenceWalk::CCounts& part) {
    total.m_nFiles += part.m_nFiles;
    total.m_nDirectories += part.m_nDirectories;
    total.m_nNames += part.m_nNames;
    total.m_nTwinNames += part.m_nTwinNames;
    total.m_nStatted += part.m_nStatted;
    total.m_nStatFailed += part.m_nStatFailed;
    total.m_nUnreadable += part.m_nUnreadable;
    total.m_nTypeLookups += part.m_nTypeLookups;
}

} // namespace

CReferenceWalk::CReferenceWalk(unsigned nThreads)
    : m_nThreads(nThreads), m_barrier(static_cast<std::ptrdiff_t>(nThreads)) {}

bool CReferenceWalk::Run(const char* pszRoot) {
    m_counts = CCounts();
    // The root is the one name followed: the user names it.
    m_fdRoot = open(pszRoot, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fdRoot < 0)
        return false;
    const int fdFirst = fcntl(m_fdRoot, F_DUPFD_CLOEXEC, 0);
    if (fdFirst < 0) {
        close(m_fdRoot);
        return false;
    }
    m_arrWorkers = std::vector<CWorker>(m_nThreads);
    for (CWorker& worker : m_arrWorkers) {
        worker.m_pBuffer = std::make_unique<char[]>(BUFFER_SIZE);
        worker.m_arrShareSizes.assign(m_nThreads, 0);
    }
    m_arrQueue = {{fdFirst, ROOT}};
    m_nQueued = 1;
    m_nIdle = 0;
    {
        std::vector<std::jthread> arrThreads;
        for (unsigned nWorker = 1; nWorker < m_nThreads; ++nWorker)
            arrThreads.emplace_back([this, nWorker] { Work(nWorker); });
        Work(0);
    }
    for (const CWorker& worker : m_arrWorkers) {
        Add(m_counts, worker.m_counts);
        m_counts.m_nFiles += worker.m_arrFiles.size();
        m_counts.m_nDirectories += worker.m_arrDirectories.size();
    }
    m_arrWorkers.clear();
    close(m_fdRoot);
    m_fdRoot = -1;
    return true;
}

void CReferenceWalk::Work(unsigned nWorker) {
    CWorker& worker = m_arrWorkers[nWorker];
    CQueued queued{};
    while (Pop(queued))
        ReadDirectory(nWorker, queued.m_fd, queued.m_nDirectory);
    worker.m_arrTwin.assign(worker.m_arrFiles.size(), 0);
    m_barrier.arrive_and_wait();
    MarkTwins(nWorker, worker.m_counts);
    m_barrier.arrive_and_wait();
    StatTwins(nWorker, worker.m_counts);
}

bool CReferenceWalk::Pop(CQueued& queued) {
    std::unique_lock lock(m_mutex);
    ++m_nIdle;
    for (;;) {
        if (!m_arrQueue.empty()) {
            queued = m_arrQueue.back();
            m_arrQueue.pop_back();
            m_nQueued.store(m_arrQueue.size(), std::memory_order_relaxed);
            --m_nIdle;
            return true;
        }
        // Every thread waiting and nothing queued: no directory is left to be found.
        if (m_nIdle == m_nThreads) {
            m_cvQueue.notify_all();
            return false;
        }
        m_cvQueue.wait(lock);
    }
}

bool CReferenceWalk::Offer(int fdDir, std::uint64_t nDirectory) {
    if (m_nThreads == 1 ||
        m_nQueued.load(std::memory_order_relaxed) >= QUEUE_PER_THREAD * m_nThreads)
        return false;
    {
        const std::lock_guard lock(m_mutex);
        m_arrQueue.push_back({fdDir, nDirectory});
        m_nQueued.store(m_arrQueue.size(), std::memory_order_relaxed);
    }
    m_cvQueue.notify_one();
    return true;
}

// The directory is read whole before any subdirectory is entered, so that its subdirectories
// are the records it added last; each is opened from this directory's descriptor, which is
// closed once the last of them is.
void CReferenceWalk::ReadDirectory(unsigned nWorker, int fdDir, std::uint64_t nDirectory) {
    CWorker& worker = m_arrWorkers[nWorker];
    const std::size_t nFirstChild = worker.m_arrDirectories.size();
    char* pBuffer = worker.m_pBuffer.get();
    for (;;) {
        const ssize_t nRead = getdents64(fdDir, pBuffer, BUFFER_SIZE);
        if (nRead < 0)
            ++worker.m_counts.m_nUnreadable;
        if (nRead <= 0)
            break;
        for (ssize_t nOffset = 0; nOffset < nRead;) {
            const auto* pEntry = reinterpret_cast<const dirent64*>(pBuffer + nOffset);
            nOffset += pEntry->d_reclen;
            // Hidden entries, and with them . and ..
            if (pEntry->d_name[0] == '.')
                continue;
            unsigned char nType = pEntry->d_type;
            if (nType == DT_UNKNOWN) {
                ++worker.m_counts.m_nTypeLookups;
                struct stat st;
                if (fstatat(fdDir, pEntry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                nType = S_ISREG(st.st_mode) ? DT_REG : (S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN);
            }
            if (nType == DT_REG || nType == DT_DIR)
                AddEntry(worker, nDirectory, pEntry->d_name, nType == DT_REG);
        }
    }
    const std::size_t nEndChild = worker.m_arrDirectories.size();
    for (std::size_t i = nFirstChild; i < nEndChild; ++i) {
        const char* pszName = worker.m_arrNames.data() + worker.m_arrDirectories[i].m_nName;
        const int fdChild = openat(fdDir, pszName, DIRECTORY_FLAGS);
        if (fdChild < 0) {
            ++worker.m_counts.m_nUnreadable;
            continue;
        }
        const std::uint64_t nChild = MakeRef(nWorker, i);
        if (!Offer(fdChild, nChild))
            ReadDirectory(nWorker, fdChild, nChild);
    }
    close(fdDir);
}

void CReferenceWalk::AddEntry(CWorker& worker, std::uint64_t nDirectory, const char* pszName,
                              bool bFile) const {
    const std::size_t nLength = std::strlen(pszName);
    const std::size_t nName = worker.m_arrNames.size();
    if (nName + nLength >= std::numeric_limits<std::uint32_t>::max()) {
        std::fprintf(stderr, "twinscan-reference-walk: more than 4 GiB of names\n");
        std::exit(1);
    }
    worker.m_arrNames.insert(worker.m_arrNames.end(), pszName, pszName + nLength + 1);
    const auto nName32 = static_cast<std::uint32_t>(nName);
    const auto nLength32 = static_cast<std::uint32_t>(nLength);
    if (!bFile) {
        worker.m_arrDirectories.push_back({nDirectory, nName32, nLength32});
        return;
    }
    const std::uint64_t nHash = HashUpper(pszName, nLength);
    worker.m_arrFiles.push_back({nHash, nDirectory, nName32, nLength32});
    ++worker.m_arrShareSizes[ShareOf(nHash)];
}

unsigned CReferenceWalk::ShareOf(std::uint64_t nHash) const {
    return static_cast<unsigned>((nHash >> 32) % m_nThreads);
}

bool CReferenceWalk::SameName(unsigned nWorkerA, const CFile& a, unsigned nWorkerB,
                              const CFile& b) const {
    if (a.m_nLength != b.m_nLength)
        return false;
    const char* pszA = m_arrWorkers[nWorkerA].m_arrNames.data() + a.m_nName;
    const char* pszB = m_arrWorkers[nWorkerB].m_arrNames.data() + b.m_nName;
    for (std::uint32_t i = 0; i < a.m_nLength; ++i) {
        if (UpperAscii(pszA[i]) != UpperAscii(pszB[i]))
            return false;
    }
    return true;
}

// Each thread counts the names whose hash falls in its share, in a table of its own, and flags
// the files of every name it meets twice.
void CReferenceWalk::MarkTwins(unsigned nShare, CCounts& counts) {
    struct CSlot {
        std::uint64_t m_nHash;
        std::uint32_t m_nWorker;
        std::uint32_t m_nFile;
    };
    std::uint64_t nFiles = 0;
    for (const CWorker& worker : m_arrWorkers)
        nFiles += worker.m_arrShareSizes[nShare];
    std::size_t nSlots = 16;
    while (nSlots < 2 * nFiles)
        nSlots *= 2;
    const std::size_t nMask = nSlots - 1;
    std::vector<CSlot> arrSlots(nSlots, CSlot{0, NO_WORKER, 0});
    for (unsigned nWorker = 0; nWorker < m_nThreads; ++nWorker) {
        const std::vector<CFile>& arrFiles = m_arrWorkers[nWorker].m_arrFiles;
        for (std::size_t i = 0; i < arrFiles.size(); ++i) {
            const CFile& file = arrFiles[i];
            if (ShareOf(file.m_nHash) != nShare)
                continue;
            for (std::size_t nSlot = file.m_nHash & nMask;; nSlot = (nSlot + 1) & nMask) {
                CSlot& slot = arrSlots[nSlot];
                if (slot.m_nWorker == NO_WORKER) {
                    slot = {file.m_nHash, nWorker, static_cast<std::uint32_t>(i)};
                    ++counts.m_nNames;
                    break;
                }
                if (slot.m_nHash != file.m_nHash ||
                    !SameName(slot.m_nWorker, m_arrWorkers[slot.m_nWorker].m_arrFiles[slot.m_nFile],
                              nWorker, file))
                    continue;
                std::uint8_t& bFirstTwin = m_arrWorkers[slot.m_nWorker].m_arrTwin[slot.m_nFile];
                if (!bFirstTwin) {
                    bFirstTwin = 1;
                    ++counts.m_nTwinNames;
                }
                m_arrWorkers[nWorker].m_arrTwin[i] = 1;
                break;
            }
        }
    }
}

// Each thread takes an equal run of the files in the order they were found, where the files of
// one directory lie together. A directory with several of them is opened (O_PATH) so that each
// statx looks up one name, not the whole path again.
void CReferenceWalk::StatTwins(unsigned nPart, CCounts& counts) const {
    std::uint64_t nTotal = 0;
    for (const CWorker& worker : m_arrWorkers)
        nTotal += worker.m_arrFiles.size();
    const std::uint64_t nBegin = nTotal * nPart / m_nThreads;
    const std::uint64_t nEnd = nTotal * (nPart + 1) / m_nThreads;
    std::vector<char> arrPath;
    std::uint64_t nFirst = 0;
    for (unsigned nWorker = 0; nWorker < m_nThreads; ++nWorker) {
        const CWorker& worker = m_arrWorkers[nWorker];
        const std::uint64_t nLast = nFirst + worker.m_arrFiles.size();
        const std::uint64_t nStopAt = std::min(nEnd, nLast);
        const std::size_t nStop = nStopAt > nFirst ? nStopAt - nFirst : 0;
        std::size_t i = std::max(nBegin, nFirst) - nFirst;
        while (i < nStop) {
            const std::uint64_t nDirectory = worker.m_arrFiles[i].m_nDirectory;
            std::size_t nRunEnd = i;
            std::size_t nTwins = 0;
            for (; nRunEnd < nStop && worker.m_arrFiles[nRunEnd].m_nDirectory == nDirectory;
                 ++nRunEnd)
                nTwins += worker.m_arrTwin[nRunEnd];
            if (nTwins != 0) {
                arrPath.clear();
                AppendDirectoryPath(nDirectory, arrPath);
                StatRun(worker, i, nRunEnd, nTwins, arrPath, counts);
            }
            i = nRunEnd;
        }
        nFirst = nLast;
    }
}

void CReferenceWalk::StatRun(const CWorker& worker, std::size_t nBegin, std::size_t nEnd,
                             std::size_t nTwins, std::vector<char>& arrPath,
                             CCounts& counts) const {
    int fdDir = m_fdRoot;
    if (nTwins >= OPEN_DIRECTORY_TWINS && !arrPath.empty()) {
        arrPath.push_back('\0');
        fdDir = openat(m_fdRoot, arrPath.data(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        arrPath.clear();
        if (fdDir < 0) {
            counts.m_nStatFailed += nTwins;
            return;
        }
    }
    const std::size_t nDirectoryLength = arrPath.size();
    for (std::size_t i = nBegin; i < nEnd; ++i) {
        if (!worker.m_arrTwin[i])
            continue;
        const CFile& file = worker.m_arrFiles[i];
        arrPath.resize(nDirectoryLength);
        const char* pszName = worker.m_arrNames.data() + file.m_nName;
        arrPath.insert(arrPath.end(), pszName, pszName + file.m_nLength + 1);
        struct statx stx;
        if (statx(fdDir, arrPath.data(), AT_SYMLINK_NOFOLLOW, STATX_SIZE | STATX_MTIME, &stx) == 0)
            ++counts.m_nStatted;
        else
            ++counts.m_nStatFailed;
    }
    if (fdDir != m_fdRoot)
        close(fdDir);
}

void CReferenceWalk::AppendDirectoryPath(std::uint64_t nDirectory,
                                         std::vector<char>& arrPath) const {
    if (nDirectory == ROOT)
        return;
    const CWorker& worker = m_arrWorkers[RefWorker(nDirectory)];
    const CDirectory& directory = worker.m_arrDirectories[RefIndex(nDirectory)];
    AppendDirectoryPath(directory.m_nParent, arrPath);
    const char* pszName = worker.m_arrNames.data() + directory.m_nName;
    arrPath.insert(arrPath.end(), pszName, pszName + directory.m_nLength);
    arrPath.push_back('/');
}
