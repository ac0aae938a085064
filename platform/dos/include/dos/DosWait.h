// Waiting for a drive without keeping the program from its user.
//
// A network drive's server may answer slowly, or stop answering in the middle of a search. An
// operation that may wait for a drive is given a CDosWait. On a drive whose files a server or a
// FUSE daemon serves, a wait that has lasted NOTICED (by the wait's clock, which a test may
// give) goes on in slices of SLICE, with the handler called between them; once the handler
// gives up, every wait for a served drive through this object gives up at once, until a handler
// is set again. What was waited for is then left to finish, or to hang, on a thread of the
// layer: the one thread that may outlive the object, and it ends once the drive answers. A
// wait for a drive that is not served is a wait for the disk, as every read is, and is never
// given up: whatever the machine's load, a local drive lets no message through.
//
// One thread uses an object; a wait inside the handler (for what it let through) waits plainly.
#pragma once

#include "core/FileDescriptor.h"
#include "core/Types.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class CDosWait {
public:
    using CClock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds SLICE{10};
    static constexpr std::chrono::milliseconds NOTICED{250};

    // Without a handler, every wait is waited in one piece and nothing runs aside.
    CDosWait();
    CDosWait(BOOL (*pfnWaiting)(void* pContext), void* pContext);
    ~CDosWait();
    CDosWait(const CDosWait&) = delete;
    CDosWait& operator=(const CDosWait&) = delete;

    // A handler that gives up at once: for a look not worth waiting for past NOTICED.
    static BOOL GiveUp(void* pContext);

    // Called while a served drive keeps this wait's thread waiting; FALSE gives up. nullptr
    // stops the calls. Either way the wait has not given up any more.
    void SetHandler(BOOL (*pfnWaiting)(void* pContext), void* pContext);
    // How long a served drive may keep the thread waiting before the handler is called.
    void SetNoticed(std::chrono::milliseconds noticed) { m_noticed = noticed; }
    void SetClock(CClock clock) { m_clock = std::move(clock); }
    BOOL HasGivenUp() const { return m_bGivenUp; }
    // Whether the last job given up on still waits for its drive (see RunAside).
    BOOL IsLeftWaiting();

    // For the layer's own waits: on cv, under lock, until isDone(); false when the handler
    // gave up first (isDone() is still false then). bServed tells a wait for a served drive.
    template <class TPredicate>
    bool Until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, bool bServed,
               TPredicate isDone);
    // Runs fnJob, a look at a served drive, on a thread of the layer while this one waits as
    // Until does; false when the wait was given up, and fnJob then runs on and must own
    // everything it uses. Without a handler it runs here.
    bool RunAside(std::function<void()> fnJob);
    // A descriptor of fd's own for a job run aside: one given up on may still use it after fd
    // has closed, or after its number went to another file. None where jobs run here, or no
    // descriptor is left (the job then runs here).
    CFileDescriptor CopyForAside(int fd) const;

    // What a job run aside shares with the thread that runs it.
    struct CAsideState;

private:
    class CAsideThread;

    bool IsWatched() const { return m_pfnWaiting && !m_bAsking && !m_bGivenUp; }
    // Lets the handler in between two slices; false when it gives up.
    bool AskHandler();
    std::chrono::steady_clock::time_point Now() const {
        return m_clock ? m_clock() : std::chrono::steady_clock::now();
    }

    BOOL (*m_pfnWaiting)(void*) = nullptr;
    void* m_pContext = nullptr;
    bool m_bGivenUp = false;
    bool m_bAsking = false;
    std::chrono::milliseconds m_noticed = NOTICED;
    CClock m_clock;
    std::unique_ptr<CAsideThread> m_pAside;
    std::shared_ptr<CAsideState> m_pLeft; // the last job given up on
};

template <class TPredicate>
bool CDosWait::Until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, bool bServed,
                     TPredicate isDone) {
    if (!bServed || !IsWatched()) {
        if (bServed && m_bGivenUp)
            return isDone();
        cv.wait(lock, isDone);
        return true;
    }
    const auto start = Now();
    while (!cv.wait_for(lock, SLICE, isDone)) {
        if (Now() - start < m_noticed)
            continue;
        lock.unlock();
        const bool bGoOn = AskHandler();
        lock.lock();
        if (!bGoOn)
            return isDone();
    }
    return true;
}
