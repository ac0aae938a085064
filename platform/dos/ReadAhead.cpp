#include "ReadAhead.h"

#include "Listing.h"
#include "ReadAheadBudget.h"
#include "ReadAheadTree.h"

#include <algorithm>
#include <cassert>
#include <condition_variable>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// A sleeping reader is woken for a quarter of the places at least, and when all sleep, for a
// sixteenth: the walk frees the places one at a time, and waking a reader for each would cost
// the walk a system call every directory.
constexpr std::size_t WAKE_ROOM_SHARE = 4;
constexpr std::size_t ALL_ASLEEP_ROOM_SHARE = 16;
// Released listings the walk hands to the readers to free at a time.
constexpr std::size_t RELEASE_BATCH = 8;

} // namespace

// The readers' threads share it: a pool whose readers the walk gave up waiting for is left to
// them, and goes with the last of them.
class CReadAhead::CPool : public std::enable_shared_from_this<CPool> {
public:
    bool IsOn() const { return m_budget.IsOn(); }
    unsigned GetReaders() const { return m_budget.GetReaders(); }

    void Submit(const CDosListing& listing) {
        if (&listing == m_pTaken)
            return; // read ahead: its subdirectories are known already
        if (!m_bWalking && m_budget.ReadersFor(*listing.GetContext()) <= 1)
            return;
        // Only a walk that just began or entered a directory the readers did not foresee reads
        // a listing itself, and that is where it goes next: the latest tree comes first.
        std::string strOrder;
        CReadRecord::AppendPlace(strOrder, ~m_nTrees++, CReadRecord::TREE_BYTES);
        std::unique_ptr<CReadRecord> pRecord = CReadRecord::Make(listing, std::move(strOrder));
        if (!pRecord)
            return;
        m_arrRecorded.push_back(&listing);
        {
            std::lock_guard lock(m_mutex);
            Register(&listing, std::move(pRecord));
            Changed();
        }
        if (!m_bWalking)
            StartReaders(listing);
    }

    bool IsAbandoned() const { return m_bAbandoned; }

    CSoleListing Take(CDosWait& wait, const CDosListing& parent, std::uint32_t nEntry,
                      bool& bRejected) {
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
            // Not begun: reading it here costs no more than waiting for a reader, but for a
            // served drive, where this thread must not wait for an answer in one piece.
            pNode = &StartNode(record, nChild);
            lock.unlock();
            if (record.m_pContext->IsServed()) {
                wait.RunAside([pSelf = shared_from_this(), &record, pNode, nChild] {
                    std::unique_lock lockAside(pSelf->m_mutex, std::defer_lock);
                    pSelf->Read(record, *pNode, nChild, lockAside);
                });
                lock.lock();
            } else {
                Read(record, *pNode, nChild, lock);
            }
        }
        if (!pNode->m_bDone) {
            m_bWalkWaits = true;
            const bool bDone = wait.Until(lock, m_cvDone, record.m_pContext->IsServed(),
                                          [pNode] { return pNode->m_bDone; });
            m_bWalkWaits = false;
            if (!bDone)
                return nullptr; // the node is the readers' until they end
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

    void Dispose(CDosWait& wait, CSoleListing pListing) {
        if (pListing.get() == m_pTaken)
            m_pTaken = nullptr;
        if (!m_bWalking)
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
            Drop(wait, pListing, lock);
        }
        // Closed here, as the walk would: a released listing holds no descriptor, but for one
        // whose readers were given up on.
        if (pListing) {
            pListing->CloseDirectory();
            m_arrReleased.push_back(std::move(pListing));
        }
        if (!bRecorded) {
            if (m_arrReleased.size() < RELEASE_BATCH)
                return;
            lock.lock();
        }
        if (m_arrRecorded.empty()) {
            End(wait, lock);
            return;
        }
        // Only while a reader is awake: one asleep is not woken for this, and none sleeps while
        // there are listings to free.
        std::vector<CSoleListing> arrFreed;
        if (m_nSleeping < m_nRunning)
            std::move(m_arrReleased.begin(), m_arrReleased.end(),
                      std::back_inserter(m_arrDisposed));
        else
            arrFreed.swap(m_arrReleased);
        m_arrReleased.clear();
        Changed();
        lock.unlock();
    }

private:
    void StartReaders(const CDosListing& listing) {
        m_bWalking = true;
        m_bServed = listing.GetContext()->IsServed();
        const unsigned nReaders = m_budget.ReadersFor(*listing.GetContext());
        for (unsigned i = 1; i < nReaders; ++i) {
            try {
                m_arrThreads.emplace_back([pSelf = shared_from_this()] { pSelf->Work(); });
            } catch (const std::system_error&) {
                // The system gives no more threads: fewer read ahead, or none, and the walk
                // reads the rest itself.
                break;
            }
        }
    }

    // The walk has released every listing it recorded, and with them everything read below:
    // the readers free what is left to free, finish what they are at, and end.
    // Given up waiting for them, the walk leaves them the pool, and reads on with a new one.
    void End(CDosWait& wait, std::unique_lock<std::mutex>& lock) {
        std::move(m_arrReleased.begin(), m_arrReleased.end(), std::back_inserter(m_arrDisposed));
        m_arrReleased.clear();
        m_bEnding = true;
        m_cvWork.notify_all();
        m_bWalkWaits = true;
        const bool bEnded = wait.Until(lock, m_cvDone, m_bServed, [this] {
            return m_nEnded == m_arrThreads.size() && m_arrOrphans.empty() && m_arrLeft.empty();
        });
        m_bWalkWaits = false;
        lock.unlock();
        if (!bEnded) {
            for (std::thread& thread : m_arrThreads)
                thread.detach();
            m_bAbandoned = true;
            return;
        }
        for (std::thread& thread : m_arrThreads)
            thread.join();
        m_arrThreads.clear();
        m_nEnded = 0;
        assert(m_mapRecords.empty() && m_arrOrphans.empty() && m_nHeld == 0 &&
               m_nEntriesHeld == 0 && "nothing is read ahead of a walk that has ended");
        m_arrDisposed.clear(); // where no reader could start
        m_bEnding = false;
        m_bWalking = false;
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

    // After every change of what there is to read; a woken reader that starts a directory
    // wakes the next while there is room.
    void Changed() {
        if (!HasReading() || m_nSleeping == 0)
            return;
        const std::size_t nShare =
            m_nSleeping == m_nRunning ? ALL_ASLEEP_ROOM_SHARE : WAKE_ROOM_SHARE;
        if (HasRoom(m_nMaxAhead / nShare, CReadAhead::MAX_ENTRIES_AHEAD / nShare))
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
        ++parent.m_nReading;
        ++m_nHeld;
        parent.m_arrNodes.push_back(std::move(pNode));
        return *parent.m_arrNodes.back();
    }

    // What a node holds against the bounds goes.
    void Release(const CReadNode& node) {
        --m_nHeld;
        m_nEntriesHeld -= node.m_pListing ? node.m_pListing->GetCount() : 0;
    }

    // Node, child of parent when it was started, has been read.
    void Publish(CReadRecord& parent, CReadNode& node, std::unique_ptr<CReadRecord> pBelow,
                 std::unique_lock<std::mutex>& lock) {
        if (--parent.m_nReading == 0 && parent.m_pLeft) {
            // The last reader of a listing the walk gave up waiting for: it goes now.
            m_arrLeft.erase(std::find_if(m_arrLeft.begin(), m_arrLeft.end(),
                                         [&parent](const auto& p) { return p.get() == &parent; }));
        }
        node.m_bDone = true;
        m_nEntriesHeld += node.m_pListing ? node.m_pListing->GetCount() : 0;
        if (!node.m_pParent) {
            // Its parent went while it was read.
            Release(node);
            CDosWait plainWait; // a reader's waits are waited in one piece
            DropListing(plainWait, node, lock);
            m_arrOrphans.erase(std::find_if(m_arrOrphans.begin(), m_arrOrphans.end(),
                                            [&node](const auto& p) { return p.get() == &node; }));
            Changed();
        } else if (pBelow) {
            Register(node.m_pListing.get(), std::move(pBelow));
            node.m_bRecorded = true;
            Changed();
        }
        // The walk may wait for this node, or for the parent's readers to end.
        if (m_bWalkWaits)
            m_cvDone.notify_all();
    }

    // A listing that was read ahead, and what was read below it, go.
    void DropListing(CDosWait& wait, CReadNode& node, std::unique_lock<std::mutex>& lock) {
        if (!node.m_pListing)
            return;
        Drop(wait, node.m_pListing, lock);
        node.m_pListing.reset();
    }

    // What is read below pListing goes: at once what is read, and what a reader is still at
    // when it next looks. Returns once no reader uses pListing's descriptor or names any more,
    // which a reader that was told to stop does after one buffer of entries at most, or an
    // opening that waits for a server does once it is answered. When the wait is given up,
    // pListing is taken from the caller and goes with the last of those readers.
    void Drop(CDosWait& wait, CSoleListing& pListing, std::unique_lock<std::mutex>& lock) {
        const auto it = m_mapRecords.find(pListing.get());
        if (it == m_mapRecords.end())
            return;
        std::unique_ptr<CReadRecord> pRecord = std::move(it->second);
        m_mapRecords.erase(it);
        RemoveCandidate(*pRecord);
        std::vector<std::unique_ptr<CReadNode>> arrRead;
        for (std::unique_ptr<CReadNode>& pNode : pRecord->m_arrNodes) {
            if (pNode->m_bDone) {
                arrRead.push_back(std::move(pNode));
                continue;
            }
            pNode->m_bStop = true;
            pNode->m_pParent = nullptr;
            m_arrOrphans.push_back(std::move(pNode));
        }
        for (const std::unique_ptr<CReadNode>& pNode : arrRead) {
            Release(*pNode);
            DropListing(wait, *pNode, lock);
        }
        if (pRecord->m_nReading == 0)
            return;
        m_bWalkWaits = true;
        const bool bEnded = wait.Until(lock, m_cvDone, pRecord->m_pContext->IsServed(),
                                       [&pRecord] { return pRecord->m_nReading == 0; });
        m_bWalkWaits = false;
        if (bEnded)
            return;
        pRecord->m_pLeft = std::move(pListing);
        m_arrLeft.push_back(std::move(pRecord));
    }

    // Node, just started as child nChild of parent, read by the thread that calls, with lock
    // (on the mutex) released; it holds it again once the node is published.
    void Read(CReadRecord& parent, CReadNode& node, std::size_t nChild,
              std::unique_lock<std::mutex>& lock) {
        std::unique_ptr<CReadRecord> pBelow = parent.ReadChild(node, nChild);
        lock.lock();
        Publish(parent, node, std::move(pBelow), lock);
    }

    void Work() {
        std::unique_lock lock(m_mutex);
        ++m_nRunning;
        for (;;) {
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
            if (!HasReading()) {
                if (m_bEnding)
                    break;
                ++m_nSleeping;
                m_cvWork.wait(lock, [this] { return HasWork() || m_bEnding; });
                --m_nSleeping;
                continue;
            }
            // The first in the walk's order: what the walk needs soonest.
            CReadRecord& parent = *m_mapCandidates.begin()->second;
            const std::size_t nChild = parent.m_nNext;
            CReadNode& node = StartNode(parent, nChild);
            Changed();
            lock.unlock();
            Read(parent, node, nChild, lock);
        }
        --m_nRunning;
        ++m_nEnded;
        if (m_bWalkWaits)
            m_cvDone.notify_all();
    }

    const CReadAheadBudget m_budget;
    const std::size_t m_nMaxAhead = m_budget.GetMaxAhead();
    std::mutex m_mutex;
    std::condition_variable m_cvWork;
    std::condition_variable m_cvDone;
    unsigned m_nRunning = 0;  // readers started and not ended
    std::size_t m_nEnded = 0; // readers of this walk that have ended
    unsigned m_nSleeping = 0; // of them, those waiting for work
    bool m_bWalkWaits = false;
    bool m_bEnding = false; // the walk has ended: the readers end once they have nothing to do
    std::unordered_map<const CDosListing*, std::unique_ptr<CReadRecord>> m_mapRecords;
    CCandidates m_mapCandidates;    // records with a child not started, by that child's place
    std::size_t m_nHeld = 0;        // nodes started and neither taken nor dropped
    std::size_t m_nEntriesHeld = 0; // the entries of their listings
    std::vector<CSoleListing> m_arrDisposed; // released by the walk, closed, to be freed
    std::vector<std::unique_ptr<CReadNode>> m_arrOrphans; // being read for a parent that went
    // Records of listings that went while readers still opened below them, with the listing.
    std::vector<std::unique_ptr<CReadRecord>> m_arrLeft;
    // The program's thread's alone: whether a walk has readers started for it, the readers,
    // the listing taken last, the listings the walk holds that have a record, and those it
    // released not yet handed over.
    bool m_bWalking = false;
    bool m_bServed = false;    // the drive the readers started for is served
    bool m_bAbandoned = false; // its readers are left to end alone
    std::vector<std::thread> m_arrThreads;
    std::uint64_t m_nTrees = 0;
    const CDosListing* m_pTaken = nullptr;
    std::vector<const CDosListing*> m_arrRecorded;
    std::vector<CSoleListing> m_arrReleased;
};

CReadAhead::CReadAhead(CDosWait& wait) : m_wait(wait), m_pPool(std::make_shared<CPool>()) {}

CReadAhead::~CReadAhead() = default;

void CReadAhead::Submit(const CDosListing& listing) {
    if (m_pPool->IsOn())
        m_pPool->Submit(listing);
}

unsigned CReadAhead::GetReaders() const {
    return m_pPool->GetReaders();
}

CListingRef CReadAhead::Take(const CDosListing& parent, std::uint32_t nEntry,
                             const std::string& strKey, bool& bRejected) {
    bRejected = false;
    if (!m_pPool->IsOn())
        return {};
    CSoleListing pListing = m_pPool->Take(m_wait, parent, nEntry, bRejected);
    if (!pListing)
        return {};
    return CDosListing::Finish(std::move(pListing), strKey);
}

void CReadAhead::Dispose(CSoleListing pListing) {
    if (!m_pPool->IsOn())
        return;
    m_pPool->Dispose(m_wait, std::move(pListing));
    if (m_pPool->IsAbandoned())
        m_pPool = std::make_shared<CPool>();
}
