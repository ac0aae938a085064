/*
 * Exercises posting, filtered peeking, dispatching, quitting, key translation and window
 * destruction on one message queue. The fixture gives each test a window whose procedure appends
 * what it receives to g_arrReceived, so a test can tell a message that was merely taken from the
 * queue from one that was delivered. Posted messages reach the procedure only when a test
 * dispatches them.
 */
#include "win/MessageQueue.h"

#include "win/Keyboard.h"
#include "win/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<UINT> g_arrReceived;

LRESULT RecordingWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Creation and destruction are left out, so that a test can make and destroy further windows
    // of this class without filling the list.
    if (message != WM_CREATE && message != WM_DESTROY)
        g_arrReceived.push_back(message);
    return DefWindowProc(hWnd, message, wParam, lParam);
}

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so that the structure and its address stay valid after SetUp returns; the same
        // class is registered again for each test.
        static const WNDCLASS wc{0, RecordingWndProc, "QueueTestWindow"};
        RegisterClass(&wc);
        m_hWnd = CreateWindow("QueueTestWindow", "", 0, 0, 0, 0, 0, nullptr, 0, nullptr);
        g_arrReceived.clear();
    }
    void TearDown() override {
        DestroyWindow(m_hWnd);
        MSG msg;
        // Empties the queue, so that messages a test left behind cannot turn up in the next test's
        // peeks.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    HWND m_hWnd = nullptr;
};

TEST_F(MessageQueueTest, PeekRemovesOneMatchingMessageInOrder) {
    PostMessage(m_hWnd, WM_USER + 1, 0, 0);
    PostMessage(m_hWnd, WM_USER + 2, 0, 0);
    PostMessage(m_hWnd, WM_USER + 3, 0, 0);
    MSG msg;
    // The filter includes both ends and passes over WM_USER + 1, although that was posted first.
    // PM_NOREMOVE leaves the message queued, so the next peek can find it again and remove it.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 2, WM_USER + 3, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u);
    ASSERT_TRUE(PeekMessage(&msg, m_hWnd, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    // A range of 0 to 0 means no filter, so the oldest message left comes out.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1u);
    DispatchMessage(&msg);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 3u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // WM_USER + 2 and WM_USER + 3 were removed but not dispatched, so the window procedure must
    // not have seen them.
    EXPECT_EQ(g_arrReceived, std::vector<UINT>{WM_USER + 1});
}

TEST_F(MessageQueueTest, MessagesForADestroyedWindowAreDropped) {
    HWND hOther = CreateWindow("QueueTestWindow", "", 0, 0, 0, 0, 0, nullptr, 0, nullptr);
    PostMessage(hOther, WM_USER, 0, 0);
    DestroyWindow(hOther);
    HWND hNewer = CreateWindow("QueueTestWindow", "", 0, 0, 0, 0, 0, nullptr, 0, nullptr);
    // With a reused handle, the message still queued for the old window would be delivered to the
    // new one.
    EXPECT_NE(hNewer, hOther) << "a handle is never reused";
    MSG msg;
    // The message outlives its window in the queue; it is dropped on dispatch, not on
    // DestroyWindow.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    DispatchMessage(&msg);
    EXPECT_TRUE(g_arrReceived.empty());
    EXPECT_FALSE(PostMessage(hOther, WM_USER, 0, 0));
    DestroyWindow(hNewer);
}

TEST_F(MessageQueueTest, GetMessageEndsOnQuitAndHasNothingToWaitForWithoutQt) {
    PostQuitMessage(3);
    MSG msg;
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 3u);
    // The first call used up the quit message. The queue is now empty, and the result is -1
    // instead of an endless wait.
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), -1);
}

TEST_F(MessageQueueTest, TranslateMessagePostsTheKeysCharacter) {
    struct {
        int nVirtKey;
        BOOL bShift;
        BOOL bCapsLock;
        int nExpected; // 0: no character message
    } const cases[] = {
        {'A', FALSE, FALSE, 'a'},      {'A', TRUE, FALSE, 'A'},         {'A', FALSE, TRUE, 'A'},
        {'A', TRUE, TRUE, 'a'},        {'7', FALSE, FALSE, '7'},        {'7', TRUE, FALSE, '&'},
        {VK_SPACE, FALSE, FALSE, ' '}, {VK_RETURN, FALSE, FALSE, '\r'}, {VK_DOWN, FALSE, FALSE, 0},
    };
    for (const auto& c : cases) {
        // Shift counts by being held down, the second argument, and Caps Lock by being switched
        // on, the third. For a letter the two cancel out: 'A' with both gives 'a'.
        SetKeyState(VK_SHIFT, c.bShift, FALSE);
        SetKeyState(VK_CAPITAL, FALSE, c.bCapsLock);
        const MSG keyDown{m_hWnd, WM_KEYDOWN, static_cast<WPARAM>(c.nVirtKey), 0, 0, {0, 0}};
        EXPECT_EQ(TranslateMessage(&keyDown), c.nExpected != 0) << c.nVirtKey;
        MSG msg;
        const BOOL bQueued = PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        // VK_DOWN has no character, so the queue must stay empty for it; every other row must
        // queue one WM_CHAR.
        EXPECT_EQ(bQueued, c.nExpected != 0) << c.nVirtKey;
        if (bQueued) {
            EXPECT_EQ(msg.message, WM_CHAR);
            EXPECT_EQ(msg.wParam, static_cast<WPARAM>(c.nExpected));
        }
    }
    // The key state is shared beyond this test, so both keys are reset for the tests that follow.
    SetKeyState(VK_SHIFT, FALSE, FALSE);
    SetKeyState(VK_CAPITAL, FALSE, FALSE);
}

TEST_F(MessageQueueTest, DestroyingAParentDestroysItsChildren) {
    // For a WS_CHILD window the menu argument carries the control ID, here 7.
    HWND hChild = CreateWindow("QueueTestWindow", "", WS_CHILD, 0, 0, 0, 0, m_hWnd, 7, nullptr);
    EXPECT_EQ(GetDlgCtrlID(hChild), 7);
    EXPECT_EQ(GetParent(hChild), m_hWnd);
    DestroyWindow(m_hWnd);
    EXPECT_FALSE(IsWindow(hChild));
}

} // namespace
