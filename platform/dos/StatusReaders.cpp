#include "StatusReaders.h"

#include "FileStatus.h"
#include "ReadAhead.h"
#include "core/FileDescriptor.h"

#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t BATCH_REQUESTS = 64;
// Batches waiting per reader, at most: what bounds the descriptors and memory they hold.
constexpr std::size_t QUEUED_PER_READER = 4;

struct CRequest {
    std::uint32_t m_nName; // in the batch's names
    CDosStatusDone m_pfnDone;
    void* m_pOwner;
    void* m_pItem;
};

// The requests of one directory, with what a reader needs to read them once the listing is gone.
struct CDirectoryRequests {
    CFileDescriptor m_fdDir;
    std::shared_ptr<const CDriveContext> m_pContext;
    unsigned m_nSearchAttrib;
    std::size_t m_nEnd; // its requests end here in the batch's
};

// The requests of a few directories, read by one reader in one go: a reader woken for each
// directory would cost more than the reading.
class CBatch {
public:
    CBatch() = default;
    CBatch(const CBatch&) = delete;
    CBatch& operator=(const CBatch&) = delete;

    std::size_t GetCount() const { return m_arrRequests.size(); }
    // Read: its descriptors close, and its room stays for the next requests.
    void Clear() {
        m_pListing = nullptr;
        m_arrDirectories.clear();
        m_strNames.clear();
        m_arrRequests.clear();
    }

    // False when no descriptor is left for the listing's directory.
    bool Add(const CDosListing& listing, std::uint32_t nEntry, unsigned nSearchAttrib,
             CDosStatusDone pfnDone, void* pOwner, void* pItem) {
        if (m_pListing != &listing || m_arrDirectories.back().m_nSearchAttrib != nSearchAttrib) {
            CFileDescriptor fdDir(fcntl(listing.GetFd(), F_DUPFD_CLOEXEC, 0));
            if (!fdDir)
                return false;
            m_arrDirectories.push_back({std::move(fdDir), listing.GetContext(), nSearchAttrib, 0});
            m_pListing = &listing;
        }
        m_arrRequests.push_back(
            {static_cast<std::uint32_t>(m_strNames.size()), pfnDone, pOwner, pItem});
        m_strNames.append(listing.HostName(listing.GetEntry(nEntry)));
        m_strNames.push_back('\0');
        m_arrDirectories.back().m_nEnd = m_arrRequests.size();
        return true;
    }
    // The listing goes: another may come at its address.
    void Forget(const CDosListing& listing) {
        if (m_pListing == &listing)
            m_pListing = nullptr;
    }
    // On any thread.
    void Read(CLocalTimeCache& localTime) const {
        std::size_t nRequest = 0;
        for (const CDirectoryRequests& directory : m_arrDirectories) {
            for (; nRequest < directory.m_nEnd; ++nRequest) {
                const CRequest& request = m_arrRequests[nRequest];
                CDosStatus status;
                int nError = 0;
                const bool bFound =
                    ReadEntryStatus(*directory.m_pContext, directory.m_fdDir.Get(),
                                    m_strNames.c_str() + request.m_nName, directory.m_nSearchAttrib,
                                    localTime, status, nError);
                request.m_pfnDone(request.m_pOwner, request.m_pItem, bFound ? &status : nullptr,
                                  bFound ? 0 : nError);
            }
        }
    }

private:
    const CDosListing* m_pListing = nullptr; // the one the last directory's requests are of
    std::vector<CDirectoryRequests> m_arrDirectories;
    std::string m_strNames;
    std::vector<CRequest> m_arrRequests;
};

} // namespace

class CStatusReaders::CPool {
public:
    explicit CPool(const CReadAhead& readAhead) : m_readAhead(readAhead) {}
    ~CPool() { WaitAll(); }
    CPool(const CPool&) = delete;
    CPool& operator=(const CPool&) = delete;

    bool Request(const CDosListing& listing, std::uint32_t nEntry, unsigned nSearchAttrib,
                 CDosStatusDone pfnDone, void* pOwner, void* pItem) {
        if (m_readAhead.GetReaders() <= 1)
            return false;
        if (!m_pOpen)
            m_pOpen = TakeSpare();
        if (!m_pOpen->Add(listing, nEntry, nSearchAttrib, pfnDone, pOwner, pItem))
            return false;
        if (m_pOpen->GetCount() >= BATCH_REQUESTS)
            Send();
        return true;
    }

    void Forget(const CDosListing& listing) {
        if (m_pOpen)
            m_pOpen->Forget(listing);
    }

    void WaitAll() {
        Send();
        std::unique_lock lock(m_mutex);
        m_cvIdle.wait(lock, [this] { return m_queue.empty() && m_nBusy == 0; });
        m_bStop = true;
        m_cvWork.notify_all();
        lock.unlock();
        for (std::thread& thread : m_arrThreads)
            thread.join();
        m_arrThreads.clear();
        m_bStop = false;
    }

private:
    // A batch read before, with the room it took: one freed on a reader would wait for the lock
    // of the heap the program's thread allocates from.
    std::unique_ptr<CBatch> TakeSpare() {
        const std::lock_guard lock(m_mutex);
        if (m_arrSpare.empty())
            return std::make_unique<CBatch>();
        std::unique_ptr<CBatch> pBatch = std::move(m_arrSpare.back());
        m_arrSpare.pop_back();
        return pBatch;
    }

    void Send() {
        std::unique_ptr<CBatch> pBatch = std::move(m_pOpen);
        if (!pBatch || pBatch->GetCount() == 0)
            return;
        const unsigned nReaders = m_readAhead.GetReaders() - 1;
        std::unique_lock lock(m_mutex);
        if (m_queue.size() >= QUEUED_PER_READER * nReaders) {
            lock.unlock();
            pBatch->Read(m_localTime);
            pBatch->Clear();
            lock.lock();
            m_arrSpare.push_back(std::move(pBatch));
            return;
        }
        m_queue.push_back(std::move(pBatch));
        while (m_arrThreads.size() < nReaders)
            m_arrThreads.emplace_back([this] { Work(); });
        m_cvWork.notify_one();
    }

    void Work() {
        CLocalTimeCache localTime;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_cvWork.wait(lock, [this] { return m_bStop || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            std::unique_ptr<CBatch> pBatch = std::move(m_queue.front());
            m_queue.pop_front();
            ++m_nBusy;
            lock.unlock();
            pBatch->Read(localTime);
            pBatch->Clear();
            lock.lock();
            m_arrSpare.push_back(std::move(pBatch));
            if (--m_nBusy == 0 && m_queue.empty())
                m_cvIdle.notify_all();
        }
    }

    const CReadAhead& m_readAhead;
    // The program's thread's alone.
    std::unique_ptr<CBatch> m_pOpen;
    CLocalTimeCache m_localTime;

    std::mutex m_mutex;
    std::condition_variable m_cvWork;
    std::condition_variable m_cvIdle;
    std::deque<std::unique_ptr<CBatch>> m_queue;
    std::vector<std::unique_ptr<CBatch>> m_arrSpare;
    unsigned m_nBusy = 0;
    bool m_bStop = false;
    std::vector<std::thread> m_arrThreads;
};

CStatusReaders::CStatusReaders(const CReadAhead& readAhead)
    : m_pPool(std::make_unique<CPool>(readAhead)) {}

CStatusReaders::~CStatusReaders() = default;

bool CStatusReaders::Request(const CDosListing& listing, std::uint32_t nEntry,
                             unsigned nSearchAttrib, CDosStatusDone pfnDone, void* pOwner,
                             void* pItem) {
    return m_pPool->Request(listing, nEntry, nSearchAttrib, pfnDone, pOwner, pItem);
}

void CStatusReaders::Forget(const CDosListing& listing) {
    m_pPool->Forget(listing);
}

void CStatusReaders::WaitAll() {
    m_pPool->WaitAll();
}
