#include "ReadAhead.h"

#include "Listing.h"

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr int DIRECTORY_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int SPIN_LOOKS = 20000; // some 100 microseconds
constexpr int LOCK_LOOKS = 200;
// A sleeping reader is woken for a quarter of the places at least, unless all sleep: a reader
// awake takes the places that the walk frees one at a time.
constexpr std::size_t WAKE_ROOM_SHARE = 4;
// Of the descriptors the process may open, the most the readers hold: the walk must not run
// out for their sake.
constexpr std::size_t DESCRIPTOR_SHARE = 8;
constexpr int TREE_BYTES = 8;
constexpr int CHILD_BYTES = 4;

// A moment's pause in a loop that waits for another thread, easy on the core's sibling.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// A place in the walk's order, compared byte by byte: the tree, then on the way down the
// place of each directory among its parent's entered subdirectories. A directory comes before
// what lies below it, and that before its next sibling: the order a depth-first walk enters
// them.
void AppendPlace(std::string& strOrder, std::uint64_t nPlace, int nBytes) {
    for (int nShift = 8 * (nBytes - 1); nShift >= 0; nShift -= 8)
        strOrder.push_back(static_cast<char>((nPlace >> nShift) & 0xff));
}

// The pool's mutex, which the walk and the readers each hold for a moment per directory: one
// that finds it taken looks again a while before it sleeps, sparing both sides a wake-up.
class CBriefMutex {
public:
    void lock() {
        for (int nLook = 0; nLook < LOCK_LOOKS; ++nLook) {
            if (m_mutex.try_lock())
                return;
            CpuRelax();
        }
        m_mutex.lock();
    }
    bool try_lock() { return m_mutex.try_lock(); }
    void unlock() { m_mutex.unlock(); }

private:
    std::mutex m_mutex;
};

struct CRecord;

// A subdirectory started ahead of the walk: being opened and read, or read and waiting.
struct CNode {
    CRecord* m_pParent = nullptr; // nullptr once the parent's listing went
    std::uint32_t m_nEntry = 0;   // its entry in the parent's listing
    std::string m_strOrder;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bDone{false}; // set under the mutex; read without it while waiting
    bool m_bRejected = false;
    CDosListing* m_pListing = nullptr; // read, not yet finished; owns the descriptor
};

using CCandidates = std::map<std::string, CRecord*>;

// A listing whose subdirectories are read ahead, from when it is read until it goes.
struct CRecord {
    struct CChild {
        std::uint32_t m_nEntry;
        const char* m_pszHost; // in the listing's names, which never change once read
    };

    int m_fdDir = -1;
    std::shared_ptr<const CDriveContext> m_pContext;
    std::string m_strOrder;
    std::vector<CChild> m_arrChildren; // the subdirectories the walk enters, in its order
    std::size_t m_nNext = 0;           // the first child not started
    // Opens from m_fdDir under way: the descriptor must stay open and its number unused by
    // anything else until they end.
    std::atomic<unsigned> m_nOpening{0};
    std::vector<std::unique_ptr<CNode>> m_arrNodes; // started and not taken
    bool m_bCandidate = false;
    CCandidates::iterator m_itCandidate; // its next child's place among the candidates
};

unsigned ReadersWanted() {
    if (const char* pszReaders = std::getenv("TWINSCAN_READERS")) {
        const long nReaders = std::strtol(pszReaders, nullptr, 10);
        if (nReaders >= 1)
            return static_cast<unsigned>(std::min<long>(nReaders, 64));
    }
    return std::clamp(std::thread::hardware_concurrency(), 1u, CReadAhead::DEFAULT_READERS);
}

// The entry of a directory the walk will enter: what a search with attribute 0x10 returns.
bool IsEntered(const CDosListing& listing, const CDosListing::CEntry& entry) {
    const char* pszHost = listing.HostName(entry);
    if (pszHost[0] == '.')
        return false;
    return (entry.m_nAttrib & _A_SUBDIR) != 0 && (entry.m_nAttrib & (_A_HIDDEN | _A_SYSTEM)) == 0;
}

// What the readers need of a listing no other thread changes yet; nullptr when the walk will
// enter none of its subdirectories.
std::unique_ptr<CRecord> MakeRecord(const CDosListing& listing, std::string strOrder) {
    auto pRecord = std::make_unique<CRecord>();
    for (std::uint32_t i = 0; i < listing.GetCount(); ++i) {
        const CDosListing::CEntry& entry = listing.GetEntry(i);
        if (IsEntered(listing, entry))
            pRecord->m_arrChildren.push_back({i, listing.HostName(entry)});
    }
    if (pRecord->m_arrChildren.empty())
        return nullptr;
    pRecord->m_fdDir = listing.GetFd();
    pRecord->m_pContext = listing.GetContext();
    pRecord->m_strOrder = std::move(strOrder);
    return pRecord;
}

// Opens and reads child nChild of parent unless it lies on another mount now, as OpenChild
// would refuse it; a failed open leaves the node without a listing, for the walk to open it
// itself and report what it must. The record of what to read below it, if anything.
std::unique_ptr<CRecord> ReadNode(CNode& node, CRecord& parent, std::size_t nChild) {
    const int fdDir =
        openat(parent.m_fdDir, parent.m_arrChildren[nChild].m_pszHost, DIRECTORY_FLAGS);
    std::shared_ptr<const CDriveContext> pContext = parent.m_pContext;
    // The parent may go from here on.
    parent.m_nOpening.fetch_sub(1, std::memory_order_release);
    if (fdDir < 0)
        return nullptr;
    struct stat st;
    bool bOtherMount = true;
    if (!pContext->StatAt(fdDir, "", st, bOtherMount) || bOtherMount ||
        st.st_dev != pContext->GetDevice()) {
        close(fdDir);
        node.m_bRejected = true;
        return nullptr;
    }
    // Named when the walk takes it: its short name is not given before its parent is finished.
    node.m_pListing =
        CDosListing::ReadUnfinished(fdDir, std::move(pContext), {}, false, &node.m_bStop);
    if (node.m_bStop.load(std::memory_order_relaxed))
        return nullptr;
    return MakeRecord(*node.m_pListing, node.m_strOrder);
}

class CPool {
public:
    static CPool& Get() {
        CPool*& rpPool = Instance();
        if (!rpPool) {
            rpPool = new CPool;
            pthread_atfork([] { Instance()->m_mutex.lock(); }, [] { Instance()->m_mutex.unlock(); },
                           [] { Instance() = new CPool; });
        }
        return *rpPool;
    }

    bool IsOn() const { return m_nReaders > 1; }

    void Submit(const CDosListing& listing) {
        if (&listing == m_pTaken)
            return; // read ahead: its subdirectories are known already
        // Only a walk that just began or entered a directory the readers did not foresee reads
        // a listing itself, and that is where it goes next: the latest tree comes first.
        std::string strOrder;
        AppendPlace(strOrder, ~m_nTrees++, TREE_BYTES);
        std::unique_ptr<CRecord> pRecord = MakeRecord(listing, std::move(strOrder));
        if (!pRecord)
            return;
        std::lock_guard lock(m_mutex);
        StartReaders();
        m_bTrimmed = false;
        Register(&listing, std::move(pRecord));
        Changed();
    }

    CDosListing* Take(const CDosListing& parent, std::uint32_t nEntry, bool& bRejected) {
        std::unique_lock lock(m_mutex);
        const auto itRecord = m_mapRecords.find(&parent);
        if (itRecord == m_mapRecords.end())
            return nullptr;
        CRecord& record = *itRecord->second;
        const auto itChild = std::lower_bound(
            record.m_arrChildren.begin(), record.m_arrChildren.end(), nEntry,
            [](const CRecord::CChild& child, std::uint32_t n) { return child.m_nEntry < n; });
        if (itChild == record.m_arrChildren.end() || itChild->m_nEntry != nEntry)
            return nullptr;
        const auto nChild = static_cast<std::size_t>(itChild - record.m_arrChildren.begin());
        const auto itNode = std::find_if(record.m_arrNodes.begin(), record.m_arrNodes.end(),
                                         [nEntry](const auto& p) { return p->m_nEntry == nEntry; });
        CNode* pNode = itNode == record.m_arrNodes.end() ? nullptr : itNode->get();
        if (!pNode && nChild < record.m_nNext)
            return nullptr; // taken before, or dropped
        if (!pNode) {
            // Not begun: reading it here costs no more than waiting for a reader.
            pNode = &StartNode(record, nChild);
            lock.unlock();
            std::unique_ptr<CRecord> pBelow = ReadNode(*pNode, record, nChild);
            lock.lock();
            Publish(*pNode, std::move(pBelow));
        } else if (!pNode->m_bDone.load(std::memory_order_acquire)) {
            // A directory takes a reader tens of microseconds: looking again for a while costs
            // less than going to sleep and being woken.
            lock.unlock();
            for (int nLook = 0;
                 nLook < SPIN_LOOKS && !pNode->m_bDone.load(std::memory_order_acquire); ++nLook)
                CpuRelax();
            lock.lock();
            m_bWalkWaits = true;
            m_cvDone.wait(lock, [pNode] { return pNode->m_bDone.load(); });
            m_bWalkWaits = false;
        }
        CDosListing* pListing = pNode->m_pListing;
        bRejected = pNode->m_bRejected;
        Release(*pNode);
        record.m_arrNodes.erase(std::find_if(record.m_arrNodes.begin(), record.m_arrNodes.end(),
                                             [pNode](const auto& p) { return p.get() == pNode; }));
        Changed();
        if (pListing)
            m_pTaken = pListing;
        return pListing;
    }

    bool Dispose(CDosListing* pListing) {
        if (pListing == m_pTaken)
            m_pTaken = nullptr;
        std::lock_guard lock(m_mutex);
        Drop(pListing);
        // Only while a reader is awake: one asleep is not woken for this, and none sleeps while
        // there are listings to free.
        const bool bTaken = m_bStarted && m_nSleeping + 1 < m_nReaders;
        if (bTaken) {
            // Closed here, as the walk would: a released listing holds no descriptor.
            pListing->CloseDirectory();
            m_arrDisposed.push_back(pListing);
        }
        Changed();
        return bTaken;
    }

private:
    // The child of a fork has none of the readers: it makes a pool of its own and leaves the
    // parent's, with its readers' unfinished work, alone.
    static CPool*& Instance() {
        static CPool* s_pPool = nullptr;
        return s_pPool;
    }

    CPool() : m_nReaders(ReadersWanted()) {}

    void StartReaders() {
        if (m_bStarted)
            return;
        m_bStarted = true;
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            m_nMaxAhead =
                std::clamp<std::size_t>(limit.rlim_cur / DESCRIPTOR_SHARE, 1, m_nMaxAhead);
        // The readers share one heap beside the program's: each would otherwise keep a heap of
        // its own as large as the most it ever held, which nothing else can use.
        mallopt(M_ARENA_MAX, 2);
        for (unsigned i = 1; i < m_nReaders; ++i)
            std::thread([this] { Work(); }).detach();
    }

    bool HasReading() const {
        return !m_mapCandidates.empty() && m_nHeld < m_nMaxAhead &&
               m_nEntriesHeld < CReadAhead::MAX_ENTRIES_AHEAD;
    }
    bool HasRoom(std::size_t nHeld, std::size_t nEntries) const {
        return m_nHeld + nHeld <= m_nMaxAhead &&
               m_nEntriesHeld + nEntries <= CReadAhead::MAX_ENTRIES_AHEAD;
    }
    bool HasWork() const { return HasReading() || !m_arrDisposed.empty(); }

    // After every change of what there is to do; a woken reader that starts a directory wakes
    // the next while there is room.
    void Changed() {
        m_bHasWork.store(HasWork(), std::memory_order_relaxed);
        if (HasReading() && m_nSleeping != 0 &&
            (HasRoom(m_nMaxAhead / WAKE_ROOM_SHARE,
                     CReadAhead::MAX_ENTRIES_AHEAD / WAKE_ROOM_SHARE) ||
             m_nSleeping + 1 == m_nReaders))
            m_cvWork.notify_one();
    }

    void AddCandidate(CRecord& record) {
        if (record.m_nNext >= record.m_arrChildren.size())
            return;
        std::string strOrder = record.m_strOrder;
        AppendPlace(strOrder, record.m_nNext, CHILD_BYTES);
        record.m_itCandidate = m_mapCandidates.emplace(std::move(strOrder), &record).first;
        record.m_bCandidate = true;
    }

    void RemoveCandidate(CRecord& record) {
        if (std::exchange(record.m_bCandidate, false))
            m_mapCandidates.erase(record.m_itCandidate);
    }

    void Register(const CDosListing* pListing, std::unique_ptr<CRecord> pRecord) {
        CRecord& record = *pRecord;
        m_mapRecords.emplace(pListing, std::move(pRecord));
        AddCandidate(record);
    }

    CNode& StartNode(CRecord& parent, std::size_t nChild) {
        RemoveCandidate(parent);
        parent.m_nNext = nChild + 1;
        AddCandidate(parent);
        auto pNode = std::make_unique<CNode>();
        pNode->m_pParent = &parent;
        pNode->m_nEntry = parent.m_arrChildren[nChild].m_nEntry;
        pNode->m_strOrder = parent.m_strOrder;
        AppendPlace(pNode->m_strOrder, nChild, CHILD_BYTES);
        parent.m_nOpening.fetch_add(1, std::memory_order_relaxed);
        ++m_nHeld;
        parent.m_arrNodes.push_back(std::move(pNode));
        return *parent.m_arrNodes.back();
    }

    // What a node holds against the bounds goes.
    void Release(const CNode& node) {
        --m_nHeld;
        m_nEntriesHeld -= node.m_pListing ? node.m_pListing->GetCount() : 0;
    }

    void Publish(CNode& node, std::unique_ptr<CRecord> pBelow) {
        node.m_bDone.store(true, std::memory_order_release);
        m_nEntriesHeld += node.m_pListing ? node.m_pListing->GetCount() : 0;
        if (!node.m_pParent) {
            // Its parent went while it was read.
            Release(node);
            DropNode(node);
            m_arrOrphans.erase(std::find_if(m_arrOrphans.begin(), m_arrOrphans.end(),
                                            [&node](const auto& p) { return p.get() == &node; }));
            Changed();
            return;
        }
        if (pBelow) {
            Register(node.m_pListing, std::move(pBelow));
            Changed();
        }
        if (m_bWalkWaits)
            m_cvDone.notify_all();
    }

    void DropNode(const CNode& node) {
        if (!node.m_pListing)
            return;
        Drop(node.m_pListing);
        node.m_pListing->Discard();
    }

    // What is read below pListing goes, at once for what is read; what a reader is still at,
    // it drops at its next look. False when nothing was.
    bool Drop(const CDosListing* pListing) {
        const auto it = m_mapRecords.find(pListing);
        if (it == m_mapRecords.end())
            return false;
        const std::unique_ptr<CRecord> pRecord = std::move(it->second);
        m_mapRecords.erase(it);
        RemoveCandidate(*pRecord);
        // No reader starts from it any more; an open under way takes some microseconds.
        while (pRecord->m_nOpening.load(std::memory_order_acquire) != 0)
            std::this_thread::yield();
        for (std::unique_ptr<CNode>& pNode : pRecord->m_arrNodes) {
            if (pNode->m_bDone.load(std::memory_order_relaxed)) {
                Release(*pNode);
                DropNode(*pNode);
                continue;
            }
            pNode->m_bStop = true;
            pNode->m_pParent = nullptr;
            m_arrOrphans.push_back(std::move(pNode));
        }
        return true;
    }

    void Work() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!HasWork()) {
                // The walk frees a place every few tens of microseconds: a reader that looks
                // for work a while before it sleeps spares both sides a wake-up.
                lock.unlock();
                for (int nLook = 0;
                     nLook < SPIN_LOOKS && !m_bHasWork.load(std::memory_order_relaxed); ++nLook)
                    CpuRelax();
                lock.lock();
                if (m_mapRecords.empty() && !std::exchange(m_bTrimmed, true)) {
                    // The walk ended: what the listings took in the readers' own heaps goes
                    // back, before the program needs memory for what it does next.
                    lock.unlock();
                    malloc_trim(0);
                    lock.lock();
                }
                ++m_nSleeping;
                m_cvWork.wait(lock, [this] { return HasWork(); });
                --m_nSleeping;
            }
            if (!m_arrDisposed.empty()) {
                // Freeing here spares the walk the time, and one heap serves the readers.
                std::vector<CDosListing*> arrDisposed;
                arrDisposed.swap(m_arrDisposed);
                Changed();
                lock.unlock();
                for (CDosListing* pListing : arrDisposed)
                    pListing->Discard();
                lock.lock();
                continue;
            }
            // The first in the walk's order: what the walk needs soonest.
            CRecord& parent = *m_mapCandidates.begin()->second;
            const std::size_t nChild = parent.m_nNext;
            CNode& node = StartNode(parent, nChild);
            Changed();
            lock.unlock();
            std::unique_ptr<CRecord> pBelow = ReadNode(node, parent, nChild);
            lock.lock();
            Publish(node, std::move(pBelow));
        }
    }

    const unsigned m_nReaders;
    std::size_t m_nMaxAhead = CReadAhead::MAX_AHEAD;
    bool m_bStarted = false;
    std::uint64_t m_nTrees = 0; // the program's thread's alone
    CBriefMutex m_mutex;
    std::condition_variable_any m_cvWork;
    std::condition_variable_any m_cvDone;
    unsigned m_nSleeping = 0; // readers waiting for work
    bool m_bWalkWaits = false;
    bool m_bTrimmed = false; // since the last walk began
    std::unordered_map<const CDosListing*, std::unique_ptr<CRecord>> m_mapRecords;
    CCandidates m_mapCandidates;    // records with a child not started, by that child's place
    std::size_t m_nHeld = 0;        // nodes started and neither taken nor dropped
    std::size_t m_nEntriesHeld = 0; // the entries of their listings
    std::vector<CDosListing*> m_arrDisposed; // released by the walk, closed, to be freed
    const CDosListing* m_pTaken = nullptr;   // the listing taken last; the program's thread's
    std::atomic<bool> m_bHasWork{false};     // HasWork(), for readers looking without the lock
    std::vector<std::unique_ptr<CNode>> m_arrOrphans; // being read for a parent that went
};

} // namespace

void CReadAhead::Submit(const CDosListing& listing) {
    CPool& pool = CPool::Get();
    if (pool.IsOn())
        pool.Submit(listing);
}

CDosListing* CReadAhead::Take(const CDosListing& parent, std::uint32_t nEntry, std::string strKey,
                              bool& bRejected) {
    bRejected = false;
    CPool& pool = CPool::Get();
    if (!pool.IsOn())
        return nullptr;
    CDosListing* pListing = pool.Take(parent, nEntry, bRejected);
    if (pListing) {
        pListing->SetKey(std::move(strKey));
        pListing->Finish();
    }
    return pListing;
}

bool CReadAhead::Dispose(CDosListing* pListing) {
    CPool& pool = CPool::Get();
    return pool.IsOn() && pool.Dispose(pListing);
}
