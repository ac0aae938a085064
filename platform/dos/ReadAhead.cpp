#include "ReadAhead.h"

#include "Listing.h"
#include "ReadAheadTree.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr int SPIN_LOOKS = 20000; // some 100 microseconds
constexpr int LOCK_LOOKS = 2000;
// A sleeping reader is woken for a quarter of the places at least, unless all sleep: a reader
// awake takes the places that the walk frees one at a time.
constexpr std::size_t WAKE_ROOM_SHARE = 4;
// Of the descriptors the process may open, the most the readers hold: the walk must not run
// out for their sake.
constexpr std::size_t DESCRIPTOR_SHARE = 8;
// Fewer directories ahead are not worth a reader: with so few descriptors, reading ahead is off.
constexpr std::size_t MIN_AHEAD = 8;
// Released listings the walk hands to the readers to free at a time.
constexpr std::size_t RELEASE_BATCH = 8;

// A moment's pause in a loop that waits for another thread, easy on the core's sibling.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// The pool's lock, which the walk and the readers each hold for a moment per directory. One
// that finds it taken looks again, and after a while lets others run, but never sleeps on it:
// waking a sleeper would cost the one that lets go a system call.
class CBriefLock {
public:
    void lock() {
        for (int nLook = 0; m_bHeld.exchange(true, std::memory_order_acquire);) {
            while (m_bHeld.load(std::memory_order_relaxed)) {
                if (++nLook < LOCK_LOOKS)
                    CpuRelax();
                else
                    std::this_thread::yield();
            }
        }
    }
    bool try_lock() {
        return !m_bHeld.load(std::memory_order_relaxed) &&
               !m_bHeld.exchange(true, std::memory_order_acquire);
    }
    void unlock() { m_bHeld.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_bHeld{false};
};

unsigned ReadersWanted() {
    if (const char* pszReaders = std::getenv("TWINSCAN_READERS")) {
        const long nReaders = std::strtol(pszReaders, nullptr, 10);
        if (nReaders >= 1)
            return static_cast<unsigned>(std::min<long>(nReaders, 64));
    }
    return std::clamp(std::thread::hardware_concurrency(), 1u, CReadAhead::DEFAULT_READERS);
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
        CReadRecord::AppendPlace(strOrder, ~m_nTrees++, CReadRecord::TREE_BYTES);
        std::unique_ptr<CReadRecord> pRecord = CReadRecord::Make(listing, std::move(strOrder));
        if (!pRecord)
            return;
        std::lock_guard lock(m_mutex);
        StartReaders();
        m_bTrimmed = false;
        Register(&listing, std::move(pRecord));
        m_arrRecorded.push_back(&listing);
        Changed();
    }

    CSoleListing Take(const CDosListing& parent, std::uint32_t nEntry, bool& bRejected) {
        std::unique_lock lock(m_mutex);
        const auto itRecord = m_mapRecords.find(&parent);
        if (itRecord == m_mapRecords.end())
            return nullptr;
        CReadRecord& record = *itRecord->second;
        const auto itChild = std::lower_bound(
            record.m_arrChildren.begin(), record.m_arrChildren.end(), nEntry,
            [](const CReadRecord::CChild& child, std::uint32_t n) { return child.m_nEntry < n; });
        if (itChild == record.m_arrChildren.end() || itChild->m_nEntry != nEntry)
            return nullptr;
        const auto nChild = static_cast<std::size_t>(itChild - record.m_arrChildren.begin());
        const auto itNode = std::find_if(record.m_arrNodes.begin(), record.m_arrNodes.end(),
                                         [nEntry](const auto& p) { return p->m_nEntry == nEntry; });
        CReadNode* pNode = itNode == record.m_arrNodes.end() ? nullptr : itNode->get();
        if (!pNode && nChild < record.m_nNext)
            return nullptr; // taken before, or dropped
        if (!pNode) {
            // Not begun: reading it here costs no more than waiting for a reader.
            pNode = &StartNode(record, nChild);
            lock.unlock();
            std::unique_ptr<CReadRecord> pBelow = record.ReadChild(*pNode, nChild);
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
        bRejected = pNode->m_bRejected;
        Release(*pNode);
        CSoleListing pListing = std::move(pNode->m_pListing);
        if (pNode->m_bRecorded)
            m_arrRecorded.push_back(pListing.get());
        record.m_arrNodes.erase(std::find_if(record.m_arrNodes.begin(), record.m_arrNodes.end(),
                                             [pNode](const auto& p) { return p.get() == pNode; }));
        Changed();
        if (pListing)
            m_pTaken = pListing.get();
        return pListing;
    }

    void Dispose(CSoleListing pListing) {
        if (pListing.get() == m_pTaken)
            m_pTaken = nullptr;
        if (!m_bStarted)
            return;
        // Most listings have no record (nothing below them is entered): they go without the
        // lock, a few at a time. The records are the walk's few levels, latest last.
        const auto itRecorded =
            std::find(m_arrRecorded.rbegin(), m_arrRecorded.rend(), pListing.get());
        const bool bRecorded = itRecorded != m_arrRecorded.rend();
        std::unique_lock lock(m_mutex, std::defer_lock);
        if (bRecorded) {
            lock.lock();
            m_arrRecorded.erase(std::next(itRecorded).base());
            // Once no reader opens from it any more.
            Drop(pListing.get());
        }
        // Closed here, as the walk would: a released listing holds no descriptor.
        pListing->CloseDirectory();
        m_arrReleased.push_back(std::move(pListing));
        if (!bRecorded) {
            if (m_arrReleased.size() < RELEASE_BATCH)
                return;
            lock.lock();
        }
        // Only while a reader is awake: one asleep is not woken for this, and none sleeps while
        // there are listings to free.
        std::vector<CSoleListing> arrFreed;
        if (m_nSleeping + 1 < m_nReaders)
            std::move(m_arrReleased.begin(), m_arrReleased.end(),
                      std::back_inserter(m_arrDisposed));
        else
            arrFreed.swap(m_arrReleased);
        m_arrReleased.clear();
        Changed();
        lock.unlock();
    }

private:
    // The child of a fork has none of the readers: it makes a pool of its own and leaves the
    // parent's, with its readers' unfinished work, alone.
    static CPool*& Instance() {
        static CPool* s_pPool = nullptr;
        return s_pPool;
    }

    CPool() : m_nMaxAhead(MaxAhead()), m_nReaders(m_nMaxAhead < MIN_AHEAD ? 1 : ReadersWanted()) {}

    // Their share of the descriptors the process may open now, the drive table having raised
    // the limit as far as it goes.
    static std::size_t MaxAhead() {
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
            return CReadAhead::MAX_AHEAD;
        return std::min<std::size_t>(limit.rlim_cur / DESCRIPTOR_SHARE, CReadAhead::MAX_AHEAD);
    }

    void StartReaders() {
        if (m_bStarted)
            return;
        m_bStarted = true;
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

    void AddCandidate(CReadRecord& record) {
        if (record.m_nNext >= record.m_arrChildren.size())
            return;
        std::string strOrder = record.m_strOrder;
        CReadRecord::AppendPlace(strOrder, record.m_nNext, CReadRecord::CHILD_BYTES);
        record.m_itCandidate = m_mapCandidates.emplace(std::move(strOrder), &record).first;
        record.m_bCandidate = true;
    }

    void RemoveCandidate(CReadRecord& record) {
        if (std::exchange(record.m_bCandidate, false))
            m_mapCandidates.erase(record.m_itCandidate);
    }

    void Register(const CDosListing* pListing, std::unique_ptr<CReadRecord> pRecord) {
        CReadRecord& record = *pRecord;
        m_mapRecords.emplace(pListing, std::move(pRecord));
        AddCandidate(record);
    }

    CReadNode& StartNode(CReadRecord& parent, std::size_t nChild) {
        RemoveCandidate(parent);
        parent.m_nNext = nChild + 1;
        AddCandidate(parent);
        auto pNode = std::make_unique<CReadNode>();
        pNode->m_pParent = &parent;
        pNode->m_nEntry = parent.m_arrChildren[nChild].m_nEntry;
        pNode->m_strOrder = parent.m_strOrder;
        CReadRecord::AppendPlace(pNode->m_strOrder, nChild, CReadRecord::CHILD_BYTES);
        parent.m_nOpening.fetch_add(1, std::memory_order_relaxed);
        ++m_nHeld;
        parent.m_arrNodes.push_back(std::move(pNode));
        return *parent.m_arrNodes.back();
    }

    // What a node holds against the bounds goes.
    void Release(const CReadNode& node) {
        --m_nHeld;
        m_nEntriesHeld -= node.m_pListing ? node.m_pListing->GetCount() : 0;
    }

    void Publish(CReadNode& node, std::unique_ptr<CReadRecord> pBelow) {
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
            Register(node.m_pListing.get(), std::move(pBelow));
            node.m_bRecorded = true;
            Changed();
        }
        if (m_bWalkWaits)
            m_cvDone.notify_all();
    }

    void DropNode(CReadNode& node) {
        if (!node.m_pListing)
            return;
        Drop(node.m_pListing.get());
        node.m_pListing.reset();
    }

    // What is read below pListing goes, at once for what is read; what a reader is still at,
    // it drops at its next look.
    void Drop(const CDosListing* pListing) {
        const auto it = m_mapRecords.find(pListing);
        if (it == m_mapRecords.end())
            return;
        const std::unique_ptr<CReadRecord> pRecord = std::move(it->second);
        m_mapRecords.erase(it);
        RemoveCandidate(*pRecord);
        // No reader starts from it any more; an open under way takes some microseconds.
        while (pRecord->m_nOpening.load(std::memory_order_acquire) != 0)
            std::this_thread::yield();
        for (std::unique_ptr<CReadNode>& pNode : pRecord->m_arrNodes) {
            if (pNode->m_bDone.load(std::memory_order_relaxed)) {
                Release(*pNode);
                DropNode(*pNode);
                continue;
            }
            pNode->m_bStop = true;
            pNode->m_pParent = nullptr;
            m_arrOrphans.push_back(std::move(pNode));
        }
    }

    void Work() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!HasWork()) {
                // The walk frees a place every few tens of microseconds: a reader that looks
                // for work a while before it sleeps spares both sides a wake-up.
                lock.unlock();
                bool bSeen = false;
                for (int nLook = 0; nLook < SPIN_LOOKS && !bSeen; ++nLook) {
                    CpuRelax();
                    bSeen = m_bHasWork.load(std::memory_order_relaxed);
                }
                lock.lock();
                if (bSeen)
                    continue; // and looks a while again if another reader took it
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
                std::vector<CSoleListing> arrDisposed;
                arrDisposed.swap(m_arrDisposed);
                Changed();
                lock.unlock();
                arrDisposed.clear();
                lock.lock();
                continue;
            }
            // The first in the walk's order: what the walk needs soonest.
            CReadRecord& parent = *m_mapCandidates.begin()->second;
            const std::size_t nChild = parent.m_nNext;
            CReadNode& node = StartNode(parent, nChild);
            Changed();
            lock.unlock();
            std::unique_ptr<CReadRecord> pBelow = parent.ReadChild(node, nChild);
            lock.lock();
            Publish(node, std::move(pBelow));
        }
    }

    const std::size_t m_nMaxAhead;
    const unsigned m_nReaders;
    bool m_bStarted = false;
    std::uint64_t m_nTrees = 0; // the program's thread's alone
    CBriefLock m_mutex;
    std::condition_variable_any m_cvWork;
    std::condition_variable_any m_cvDone;
    unsigned m_nSleeping = 0; // readers waiting for work
    bool m_bWalkWaits = false;
    bool m_bTrimmed = false; // since the last walk began
    std::unordered_map<const CDosListing*, std::unique_ptr<CReadRecord>> m_mapRecords;
    CCandidates m_mapCandidates;    // records with a child not started, by that child's place
    std::size_t m_nHeld = 0;        // nodes started and neither taken nor dropped
    std::size_t m_nEntriesHeld = 0; // the entries of their listings
    std::vector<CSoleListing> m_arrDisposed; // released by the walk, closed, to be freed
    // The program's thread's alone: the listing taken last, the listings it holds that have a
    // record, and those it released not yet handed over.
    const CDosListing* m_pTaken = nullptr;
    std::vector<const CDosListing*> m_arrRecorded;
    std::vector<CSoleListing> m_arrReleased;
    std::atomic<bool> m_bHasWork{false}; // HasWork(), for readers looking without the lock
    std::vector<std::unique_ptr<CReadNode>> m_arrOrphans; // being read for a parent that went
};

} // namespace

void CReadAhead::Submit(const CDosListing& listing) {
    CPool& pool = CPool::Get();
    if (pool.IsOn())
        pool.Submit(listing);
}

CListingRef CReadAhead::Take(const CDosListing& parent, std::uint32_t nEntry,
                             const std::string& strKey, bool& bRejected) {
    bRejected = false;
    CPool& pool = CPool::Get();
    if (!pool.IsOn())
        return {};
    CSoleListing pListing = pool.Take(parent, nEntry, bRejected);
    if (!pListing)
        return {};
    return CDosListing::Finish(std::move(pListing), strKey);
}

void CReadAhead::Dispose(CSoleListing pListing) {
    CPool& pool = CPool::Get();
    if (pool.IsOn())
        pool.Dispose(std::move(pListing));
}
