// A wait for a drive that the user's handler gives up: what it waited for goes on aside, the
// thread that waited comes back, and later waits come back at once until a handler is set again.
#include "DriveWait.h"
#include "dos/Find.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Gives up on its nth call.
struct CGivingUp {
    int m_nGiveUpAt;
    int m_nCalls = 0;

    static BOOL OnWaiting(void* pContext) {
        auto* pThis = static_cast<CGivingUp*>(pContext);
        return ++pThis->m_nCalls < pThis->m_nGiveUpAt;
    }
};

class DriveWaitTest : public testing::Test {
protected:
    void TearDown() override { DosSetWaitHandler(nullptr, nullptr); }

    std::mutex m_mutex;
    std::condition_variable m_cv;
};

TEST_F(DriveWaitTest, AWaitTheHandlerGivesUpReturnsAndSoDoTheNextUntilAHandlerIsSetAgain) {
    CGivingUp handler{3};
    DosSetWaitHandler(CGivingUp::OnWaiting, &handler);
    std::unique_lock lock(m_mutex);
    EXPECT_FALSE(CDriveWait::Until(lock, m_cv, [] { return false; }));
    EXPECT_EQ(handler.m_nCalls, 3);
    EXPECT_TRUE(CDriveWait::HasGivenUp());
    EXPECT_FALSE(CDriveWait::Until(lock, m_cv, [] { return false; }));
    EXPECT_TRUE(CDriveWait::Until(lock, m_cv, [] { return true; }));
    EXPECT_EQ(handler.m_nCalls, 3) << "a wait after giving up asks no more";

    DosSetWaitHandler(CGivingUp::OnWaiting, &handler);
    EXPECT_FALSE(CDriveWait::HasGivenUp());
    EXPECT_TRUE(CDriveWait::IsWatched());
}

// What the handler lets through (a tooltip's look, say) may set a handler of its own for its
// own waits and clear it: the wait that asked goes on with its own.
struct CNesting {
    int m_nCalls = 0;
    CGivingUp m_inner{1};

    static BOOL OnWaiting(void* pContext) {
        auto* pThis = static_cast<CNesting*>(pContext);
        if (++pThis->m_nCalls == 1) {
            DosSetWaitHandler(CGivingUp::OnWaiting, &pThis->m_inner);
            std::mutex mutex;
            std::condition_variable cv;
            std::unique_lock lock(mutex);
            EXPECT_FALSE(CDriveWait::Until(lock, cv, [] { return false; }));
            DosSetWaitHandler(nullptr, nullptr);
        }
        return pThis->m_nCalls < 3;
    }
};

TEST_F(DriveWaitTest, AHandlerSetAndClearedInsideTheHandlerLeavesTheWaitItsOwn) {
    CNesting handler;
    DosSetWaitHandler(CNesting::OnWaiting, &handler);
    std::unique_lock lock(m_mutex);
    EXPECT_FALSE(CDriveWait::Until(lock, m_cv, [] { return false; }));
    EXPECT_EQ(handler.m_inner.m_nCalls, 1);
    EXPECT_EQ(handler.m_nCalls, 3);
}

TEST_F(DriveWaitTest, OtherThreadsWaitForTheEndWithoutTheHandler) {
    CGivingUp handler{1};
    DosSetWaitHandler(CGivingUp::OnWaiting, &handler);
    bool bDone = false;
    std::thread waiter([&] {
        std::unique_lock lock(m_mutex);
        EXPECT_FALSE(CDriveWait::IsWatched());
        EXPECT_TRUE(CDriveWait::Until(lock, m_cv, [&] { return bDone; }));
        EXPECT_FALSE(CDriveWait::HasGivenUp());
    });
    {
        const std::lock_guard lock(m_mutex);
        bDone = true;
    }
    m_cv.notify_all();
    waiter.join();
    EXPECT_EQ(handler.m_nCalls, 0);
}

TEST_F(DriveWaitTest, AJobGivenUpOnRunsToItsEndAsideAndTheNextJobGetsAThreadOfItsOwn) {
    CGivingUp handler{2};
    DosSetWaitHandler(CGivingUp::OnWaiting, &handler);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<std::thread::id> ended;
    auto pOwned = std::make_shared<int>(1);
    std::weak_ptr<int> pWatch = pOwned;
    EXPECT_FALSE(CDriveWait::RunAside([released, &ended, pOwned = std::move(pOwned)] {
        released.wait();
        ended.set_value(std::this_thread::get_id());
    }));
    EXPECT_EQ(handler.m_nCalls, 2);
    EXPECT_FALSE(pWatch.expired()) << "the job still owns what it uses";

    DosSetWaitHandler(CGivingUp::OnWaiting, &handler);
    handler.m_nCalls = 0;
    std::thread::id idNext;
    EXPECT_TRUE(CDriveWait::RunAside([&idNext] { idNext = std::this_thread::get_id(); }));
    release.set_value();
    const std::thread::id idFirst = ended.get_future().get();
    EXPECT_NE(idFirst, idNext);
    EXPECT_NE(idFirst, std::this_thread::get_id());
}

} // namespace
