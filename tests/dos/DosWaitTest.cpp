// A wait for a drive: only a served drive that keeps it waiting past the time a person notices
// (by the wait's own clock) lets the handler in; a handler that gives up leaves what was waited
// for aside, and the wait's later waits for served drives come back at once.
#include "dos/DosWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A clock that moves on by a fixed step each time it is read, whatever the machine does.
struct CSteppingClock {
    milliseconds m_step;
    steady_clock::time_point m_now{};

    steady_clock::time_point operator()() { return m_now += m_step; }
};

// Gives up on its nth call, and keeps what the clock said at each.
struct CGivingUp {
    explicit CGivingUp(int nGiveUpAt) : m_nGiveUpAt(nGiveUpAt) {}

    int m_nGiveUpAt;
    std::shared_ptr<CSteppingClock> m_pClock;
    std::vector<steady_clock::time_point> m_arrCalls;

    static BOOL OnWaiting(void* pContext) {
        auto* pThis = static_cast<CGivingUp*>(pContext);
        pThis->m_arrCalls.push_back(pThis->m_pClock ? pThis->m_pClock->m_now
                                                    : steady_clock::time_point{});
        return static_cast<int>(pThis->m_arrCalls.size()) < pThis->m_nGiveUpAt;
    }
};

class DosWaitTest : public testing::Test {
protected:
    // A wait whose clock steps by step at every reading.
    void Watch(CDosWait& wait, CGivingUp& handler, milliseconds step) {
        handler.m_pClock = std::make_shared<CSteppingClock>(CSteppingClock{step});
        wait.SetClock([pClock = handler.m_pClock] { return (*pClock)(); });
        wait.SetHandler(CGivingUp::OnWaiting, &handler);
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
};

TEST_F(DosWaitTest, TheHandlerComesInOnlyOnceAServedDriveHasKeptTheWaitForTheNoticedTime) {
    CDosWait wait;
    CGivingUp handler{3};
    Watch(wait, handler, milliseconds(50));
    std::unique_lock lock(m_mutex);
    EXPECT_FALSE(wait.Until(lock, m_cv, true, [] { return false; }));
    // Read at the start and after every slice: 50, 100 ... the first call past 250 ms.
    ASSERT_EQ(handler.m_arrCalls.size(), 3u);
    EXPECT_EQ(handler.m_arrCalls[0] - steady_clock::time_point{}, milliseconds(300));
    EXPECT_EQ(handler.m_arrCalls[2] - steady_clock::time_point{}, milliseconds(400));
    EXPECT_TRUE(wait.HasGivenUp());

    EXPECT_FALSE(wait.Until(lock, m_cv, true, [] { return false; }));
    EXPECT_TRUE(wait.Until(lock, m_cv, true, [] { return true; }));
    EXPECT_EQ(handler.m_arrCalls.size(), 3u) << "a wait after giving up asks no more";

    wait.SetHandler(CGivingUp::OnWaiting, &handler);
    EXPECT_FALSE(wait.HasGivenUp());
}

// However long the disk takes, and even after a served drive's wait was given up, a local
// drive's wait lets no one in: the clock says the wait is long past noticing from the start.
TEST_F(DosWaitTest, ALocalDrivesWaitNeverLetsTheHandlerIn) {
    CDosWait wait;
    CGivingUp handler{1};
    Watch(wait, handler, std::chrono::hours(1));
    std::unique_lock lock(m_mutex);
    ASSERT_FALSE(wait.Until(lock, m_cv, true, [] { return false; }));
    ASSERT_EQ(handler.m_arrCalls.size(), 1u);
    wait.SetHandler(CGivingUp::OnWaiting, &handler);
    bool bDone = false;
    std::thread disk([&] {
        const std::lock_guard lockDisk(m_mutex);
        bDone = true;
        m_cv.notify_all();
    });
    EXPECT_TRUE(wait.Until(lock, m_cv, false, [&] { return bDone; }));
    lock.unlock();
    disk.join();
    EXPECT_EQ(handler.m_arrCalls.size(), 1u);
    EXPECT_FALSE(wait.HasGivenUp());
}

// What the handler lets through (a tooltip's look, say) may wait through a wait of its own:
// the wait that let it in goes on with its own handler.
struct CNesting {
    int m_nCalls = 0;
    CGivingUp m_inner{1};

    static BOOL OnWaiting(void* pContext) {
        auto* pThis = static_cast<CNesting*>(pContext);
        if (++pThis->m_nCalls == 1) {
            CDosWait inner(CGivingUp::OnWaiting, &pThis->m_inner);
            inner.SetNoticed(milliseconds(0));
            std::mutex mutex;
            std::condition_variable cv;
            std::unique_lock lock(mutex);
            EXPECT_FALSE(inner.Until(lock, cv, true, [] { return false; }));
        }
        return pThis->m_nCalls < 3;
    }
};

TEST_F(DosWaitTest, AWaitInsideTheHandlerLeavesTheOuterWaitItsOwn) {
    CNesting handler;
    CDosWait wait(CNesting::OnWaiting, &handler);
    wait.SetNoticed(milliseconds(0));
    std::unique_lock lock(m_mutex);
    EXPECT_FALSE(wait.Until(lock, m_cv, true, [] { return false; }));
    EXPECT_EQ(handler.m_inner.m_arrCalls.size(), 1u);
    EXPECT_EQ(handler.m_nCalls, 3);
}

TEST_F(DosWaitTest, AJobGivenUpOnRunsToItsEndAsideAndTheNextJobGetsAThreadOfItsOwn) {
    CGivingUp handler{2};
    CDosWait wait(CGivingUp::OnWaiting, &handler);
    wait.SetNoticed(milliseconds(0));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<std::thread::id> ended;
    auto pOwned = std::make_shared<int>(1);
    std::weak_ptr<int> pWatch = pOwned;
    EXPECT_FALSE(wait.RunAside([released, &ended, pOwned = std::move(pOwned)] {
        released.wait();
        ended.set_value(std::this_thread::get_id());
    }));
    EXPECT_EQ(handler.m_arrCalls.size(), 2u);
    EXPECT_FALSE(pWatch.expired()) << "the job still owns what it uses";

    wait.SetHandler(CGivingUp::OnWaiting, &handler);
    handler.m_arrCalls.clear();
    std::thread::id idNext;
    EXPECT_TRUE(wait.RunAside([&idNext] { idNext = std::this_thread::get_id(); }));
    release.set_value();
    const std::thread::id idFirst = ended.get_future().get();
    EXPECT_NE(idFirst, idNext);
    EXPECT_NE(idFirst, std::this_thread::get_id());
}

TEST_F(DosWaitTest, WithoutAHandlerAJobRunsHere) {
    CDosWait wait;
    std::thread::id idRan;
    EXPECT_TRUE(wait.RunAside([&idRan] { idRan = std::this_thread::get_id(); }));
    EXPECT_EQ(idRan, std::this_thread::get_id());
    EXPECT_FALSE(wait.CopyForAside(0));
}

} // namespace
