#include "dos/DosWait.h"

#include <fcntl.h>
#include <system_error>
#include <thread>
#include <utility>

// What the waiting thread and the thread that runs its jobs share. The thread holds it too, so
// that a thread given up on outlives its waiter.
struct CDosWait::CAsideState {
    std::mutex m_mutex;
    std::condition_variable m_cvJob;
    std::condition_variable m_cvDone;
    std::function<void()> m_fnJob;
    bool m_bDone = true;
    bool m_bEnd = false; // ends once its job, if any, is done
};

namespace {

void Serve(const std::shared_ptr<CDosWait::CAsideState>& pState) {
    std::unique_lock lock(pState->m_mutex);
    for (;;) {
        pState->m_cvJob.wait(lock, [&] { return pState->m_fnJob || pState->m_bEnd; });
        if (!pState->m_fnJob)
            return;
        std::function<void()> fnJob = std::exchange(pState->m_fnJob, nullptr);
        lock.unlock();
        fnJob();
        fnJob = nullptr; // what it owns goes here, not with the waiter
        lock.lock();
        pState->m_bDone = true;
        pState->m_cvDone.notify_one();
    }
}

} // namespace

class CDosWait::CAsideThread {
public:
    CAsideThread() : m_pState(std::make_shared<CAsideState>()), m_thread(Serve, m_pState) {}
    ~CAsideThread() {
        if (!m_thread.joinable())
            return;
        {
            const std::lock_guard lock(m_pState->m_mutex);
            m_pState->m_bEnd = true;
        }
        m_pState->m_cvJob.notify_one();
        m_thread.join();
    }
    CAsideThread(const CAsideThread&) = delete;
    CAsideThread& operator=(const CAsideThread&) = delete;

    const std::shared_ptr<CAsideState>& GetState() const { return m_pState; }

    // False when the wait was given up: the thread then finishes the job and ends alone.
    bool Run(CDosWait& wait, std::function<void()> fnJob) {
        std::unique_lock lock(m_pState->m_mutex);
        m_pState->m_fnJob = std::move(fnJob);
        m_pState->m_bDone = false;
        m_pState->m_cvJob.notify_one();
        CAsideState& state = *m_pState;
        if (wait.Until(lock, state.m_cvDone, true, [&state] { return state.m_bDone; }))
            return true;
        state.m_bEnd = true;
        lock.unlock();
        m_thread.detach();
        return false;
    }

private:
    std::shared_ptr<CAsideState> m_pState;
    std::thread m_thread;
};

CDosWait::CDosWait() = default;

CDosWait::CDosWait(BOOL (*pfnWaiting)(void* pContext), void* pContext)
    : m_pfnWaiting(pfnWaiting), m_pContext(pContext) {}

CDosWait::~CDosWait() = default;

BOOL CDosWait::GiveUp(void*) {
    return FALSE;
}

void CDosWait::SetHandler(BOOL (*pfnWaiting)(void* pContext), void* pContext) {
    m_pfnWaiting = pfnWaiting;
    m_pContext = pContext;
    m_bGivenUp = false;
}

bool CDosWait::AskHandler() {
    m_bAsking = true;
    const bool bGoOn = m_pfnWaiting(m_pContext) != FALSE;
    m_bAsking = false;
    m_bGivenUp = !bGoOn;
    return bGoOn;
}

CFileDescriptor CDosWait::CopyForAside(int fd) const {
    return IsWatched() ? CFileDescriptor(fcntl(fd, F_DUPFD_CLOEXEC, 0)) : CFileDescriptor();
}

bool CDosWait::RunAside(std::function<void()> fnJob) {
    if (m_bGivenUp)
        return false;
    if (!IsWatched()) {
        fnJob();
        return true;
    }
    if (!m_pAside) {
        try {
            m_pAside = std::make_unique<CAsideThread>();
        } catch (const std::system_error&) {
            // No thread to be had: the wait cannot be left.
            fnJob();
            return true;
        }
    }
    if (m_pAside->Run(*this, std::move(fnJob)))
        return true;
    m_pLeft = m_pAside->GetState();
    m_pAside.reset();
    return false;
}

BOOL CDosWait::IsLeftWaiting() {
    if (!m_pLeft)
        return FALSE;
    {
        const std::lock_guard lock(m_pLeft->m_mutex);
        if (!m_pLeft->m_bDone)
            return TRUE;
    }
    m_pLeft.reset();
    return FALSE;
}
