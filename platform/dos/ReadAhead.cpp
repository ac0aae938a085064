#include "ReadAhead.h"

#include "Listing.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int DIRECTORY_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int SPIN_LOOKS = 20000; // some 100 microseconds

// A moment's pause in a loop that waits for another thread, easy on the core's sibling.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

struct CTask {
    std::string m_strKey;
    const CDosListing* m_pParent; // only compared, never followed, off the program's thread
    std::shared_ptr<const CDriveContext> m_pContext;
    int m_fdDir;
    std::atomic<bool> m_bStop{false};
    bool m_bStarted = false;
    std::atomic<bool> m_bDone{false}; // set under the mutex; read without it while waiting
    bool m_bRejected = false;
    CDosListing* m_pListing = nullptr; // read, not yet finished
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

// Reads a task's directory unless it lies on another mount now, as OpenChild would refuse it.
void ReadTask(CTask& task) {
    struct stat st;
    bool bOtherMount = true;
    if (!task.m_pContext->StatAt(task.m_fdDir, "", st, bOtherMount) || bOtherMount ||
        st.st_dev != task.m_pContext->GetDevice()) {
        close(task.m_fdDir);
        task.m_bRejected = true;
        return;
    }
    task.m_pListing = CDosListing::ReadUnfinished(task.m_fdDir, task.m_pContext, task.m_strKey, &st,
                                                  &task.m_bStop);
}

void DropResult(CTask& task) {
    if (task.m_pListing)
        task.m_pListing->Discard();
    else if (!task.m_bRejected)
        close(task.m_fdDir);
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

    void Submit(const CDosListing& parent) {
        std::size_t nRoom = 0;
        {
            std::lock_guard lock(m_mutex);
            nRoom = CReadAhead::MAX_AHEAD -
                    std::min<std::size_t>(m_arrTasks.size(), CReadAhead::MAX_AHEAD);
        }
        std::vector<std::unique_ptr<CTask>> arrNew;
        // The walk enters the first subdirectory at once: its own thread reads it sooner than it
        // could hand it to a reader and wait, the more so for the few entries most directories
        // hold. The readers get the later ones, which the walk needs only after that subtree.
        bool bFirst = true;
        for (std::uint32_t i = 0; i < parent.GetCount() && arrNew.size() < nRoom; ++i) {
            const CDosListing::CEntry& entry = parent.GetEntry(i);
            if (!IsEntered(parent, entry) || std::exchange(bFirst, false))
                continue;
            const int fdDir = openat(parent.GetFd(), parent.HostName(entry), DIRECTORY_FLAGS);
            if (fdDir < 0)
                continue; // read when entered, where a failure is reported as it should be
            auto pTask = std::make_unique<CTask>();
            pTask->m_strKey = parent.GetKey() + "\\" + entry.m_szShort;
            pTask->m_pParent = &parent;
            pTask->m_pContext = parent.GetContext();
            pTask->m_fdDir = fdDir;
            arrNew.push_back(std::move(pTask));
        }
        if (arrNew.empty())
            return;
        std::lock_guard lock(m_mutex);
        StartReaders();
        // In front of what is queued, first subdirectory first: the order the walk enters them.
        for (auto it = arrNew.rbegin(); it != arrNew.rend(); ++it)
            m_queue.push_front(it->get());
        m_nQueued = m_queue.size();
        for (auto& pTask : arrNew)
            m_arrTasks.push_back(std::move(pTask));
        if (arrNew.size() == 1)
            m_cvWork.notify_one();
        else
            m_cvWork.notify_all();
    }

    CDosListing* Take(const CDosListing& parent, const std::string& strKey, bool& bRejected) {
        std::unique_lock lock(m_mutex);
        const auto it = std::find_if(m_arrTasks.begin(), m_arrTasks.end(), [&](const auto& p) {
            return p->m_pParent == &parent && p->m_strKey == strKey;
        });
        if (it == m_arrTasks.end())
            return nullptr;
        CTask& task = **it;
        if (!task.m_bStarted) {
            // Not begun: reading it here costs no more than waiting for a reader.
            m_queue.erase(std::find(m_queue.begin(), m_queue.end(), &task));
            m_nQueued = m_queue.size();
            task.m_bStarted = true;
            lock.unlock();
            ReadTask(task);
            lock.lock();
            task.m_bDone = true;
        }
        if (!task.m_bDone) {
            // A directory takes a reader tens of microseconds: looking again for a while costs
            // less than going to sleep and being woken.
            lock.unlock();
            for (int nLook = 0; nLook < SPIN_LOOKS && !task.m_bDone.load(std::memory_order_acquire);
                 ++nLook)
                CpuRelax();
            lock.lock();
            m_cvDone.wait(lock, [&task] { return task.m_bDone.load(); });
        }
        CDosListing* pListing = task.m_pListing;
        bRejected = task.m_bRejected;
        m_arrTasks.erase(std::find_if(m_arrTasks.begin(), m_arrTasks.end(),
                                      [&task](const auto& p) { return p.get() == &task; }));
        return pListing;
    }

    void Forget(const CDosListing* pParent) {
        std::lock_guard lock(m_mutex);
        for (auto it = m_arrTasks.begin(); it != m_arrTasks.end();) {
            CTask& task = **it;
            if (task.m_pParent != pParent) {
                ++it;
                continue;
            }
            if (task.m_bStarted && !task.m_bDone) {
                // The reader drops it when it ends, which it does at its next look at m_bStop.
                task.m_bStop = true;
                task.m_pParent = nullptr;
                m_arrOrphans.push_back(std::move(*it));
                it = m_arrTasks.erase(it);
                continue;
            }
            if (!task.m_bStarted)
                m_queue.erase(std::find(m_queue.begin(), m_queue.end(), &task));
            m_nQueued = m_queue.size();
            DropResult(task);
            it = m_arrTasks.erase(it);
        }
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
        for (unsigned i = 1; i < m_nReaders; ++i)
            std::thread([this] { Work(); }).detach();
    }

    void Work() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_queue.empty()) {
                // The walk hands over a directory every few tens of microseconds: a reader
                // that looks for work a while before it sleeps spares both sides a wake-up.
                lock.unlock();
                for (int nLook = 0;
                     nLook < SPIN_LOOKS && m_nQueued.load(std::memory_order_relaxed) == 0; ++nLook)
                    CpuRelax();
                lock.lock();
                m_cvWork.wait(lock, [this] { return !m_queue.empty(); });
            }
            CTask* pTask = m_queue.front();
            m_queue.pop_front();
            m_nQueued = m_queue.size();
            pTask->m_bStarted = true;
            lock.unlock();
            ReadTask(*pTask);
            lock.lock();
            pTask->m_bDone = true;
            const auto itOrphan = std::find_if(m_arrOrphans.begin(), m_arrOrphans.end(),
                                               [pTask](const auto& p) { return p.get() == pTask; });
            if (itOrphan != m_arrOrphans.end()) {
                DropResult(*pTask);
                m_arrOrphans.erase(itOrphan);
                continue;
            }
            m_cvDone.notify_all();
        }
    }

    const unsigned m_nReaders;
    bool m_bStarted = false;
    std::mutex m_mutex;
    std::condition_variable m_cvWork;
    std::condition_variable m_cvDone;
    std::deque<CTask*> m_queue;            // not yet started, next first
    std::atomic<std::size_t> m_nQueued{0}; // its size, for readers looking without the lock
    std::vector<std::unique_ptr<CTask>> m_arrTasks;   // of live parents
    std::vector<std::unique_ptr<CTask>> m_arrOrphans; // being read for a parent that went
};

} // namespace

void CReadAhead::Submit(const CDosListing& parent) {
    CPool& pool = CPool::Get();
    if (pool.IsOn())
        pool.Submit(parent);
}

CDosListing* CReadAhead::Take(const CDosListing& parent, const std::string& strKey,
                              bool& bRejected) {
    bRejected = false;
    CPool& pool = CPool::Get();
    if (!pool.IsOn())
        return nullptr;
    CDosListing* pListing = pool.Take(parent, strKey, bRejected);
    if (pListing)
        pListing->Finish();
    return pListing;
}

void CReadAhead::Forget(const CDosListing* pParent) {
    CPool& pool = CPool::Get();
    if (pool.IsOn())
        pool.Forget(pParent);
}
