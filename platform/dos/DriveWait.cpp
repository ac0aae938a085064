#include "DriveWait.h"

#include "dos/Find.h"

#include <fcntl.h>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace {

struct CWaitHandler {
    BOOL (*m_pfnWaiting)(void*) = nullptr;
    void* m_pContext = nullptr;
    bool m_bGivenUp = false;
    bool m_bAsking = false; // a wait inside the handler waits plainly, not into it again
};

// The readers' threads have none: only the thread that set one is let out of a wait.
thread_local CWaitHandler t_handler;

// What the program's thread and the thread that runs its jobs share. The thread holds it too,
// so that a thread given up on outlives its waiter.
struct CAsideState {
    std::mutex m_mutex;
    std::condition_variable m_cvJob;
    std::condition_variable m_cvDone;
    std::function<void()> m_fnJob;
    bool m_bDone = true;
    bool m_bEnd = false; // ends once its job, if any, is done
};

void Serve(const std::shared_ptr<CAsideState>& pState) {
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

class CAsideThread {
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

    // False when the wait was given up: the thread then finishes the job and ends alone.
    bool Run(std::function<void()> fnJob) {
        std::unique_lock lock(m_pState->m_mutex);
        m_pState->m_fnJob = std::move(fnJob);
        m_pState->m_bDone = false;
        m_pState->m_cvJob.notify_one();
        CAsideState& state = *m_pState;
        if (CDriveWait::Until(lock, state.m_cvDone, [&state] { return state.m_bDone; }))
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

std::unique_ptr<CAsideThread> g_pAside;

} // namespace

void DosSetWaitHandler(BOOL (*pfnWaiting)(void* pContext), void* pContext) {
    t_handler = {pfnWaiting, pContext, false, false};
}

bool CDriveWait::IsWatched() {
    return t_handler.m_pfnWaiting && !t_handler.m_bAsking && !t_handler.m_bGivenUp;
}

bool CDriveWait::HasGivenUp() {
    return t_handler.m_bGivenUp;
}

bool CDriveWait::AskHandler() {
    const CWaitHandler handler = t_handler;
    t_handler.m_bAsking = true;
    const bool bGoOn = handler.m_pfnWaiting(handler.m_pContext) != FALSE;
    // What the handler let through may have set a handler of its own and cleared it.
    t_handler = handler;
    t_handler.m_bGivenUp = !bGoOn;
    return bGoOn;
}

CFileDescriptor CDriveWait::CopyForAside(int fd) {
    return IsWatched() ? CFileDescriptor(fcntl(fd, F_DUPFD_CLOEXEC, 0)) : CFileDescriptor();
}

bool CDriveWait::RunAside(std::function<void()> fnJob) {
    if (HasGivenUp())
        return false;
    if (!IsWatched()) {
        fnJob();
        return true;
    }
    if (!g_pAside) {
        try {
            g_pAside = std::make_unique<CAsideThread>();
        } catch (const std::system_error&) {
            // No thread to be had: the wait cannot be left.
            fnJob();
            return true;
        }
    }
    if (g_pAside->Run(std::move(fnJob)))
        return true;
    g_pAside.reset();
    return false;
}
