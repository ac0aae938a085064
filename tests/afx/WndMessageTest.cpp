// Window messages reaching CWnd objects through the framework's window procedure: queued
// messages through DispatchMessage, sent ones through SendMessage, creation and destruction.
#include "afx/Wnd.h"

#include "win/MessageQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT ID_TEST_COMMAND = 300;
constexpr UINT WM_TEST_QUESTION = WM_USER + 1;

// One log shared by all test windows, so it also shows the order of calls between windows; SetUp
// empties it.
std::vector<std::string> g_arrCalls;

// Keeps 16 bits of each value so that a negative low half does not spill into the high one: -5, -7
// becomes 0xFFF9FFFB, and the handler must get the signs back.
LPARAM PackLParam(int nLow, int nHigh) {
    return static_cast<LPARAM>((static_cast<DWORD>(nLow) & 0xFFFF) |
                               ((static_cast<DWORD>(nHigh) & 0xFFFF) << 16));
}

class CTestWnd : public CWnd {
public:
    BOOL m_bRefuseCreate = FALSE;
    BOOL m_bKeepOnClose = FALSE;
    CREATESTRUCT m_cs{};

private:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        // Copied so that a test can compare the fields after creation has ended.
        m_cs = *lpCreateStruct;
        g_arrCalls.push_back("create");
        return m_bRefuseCreate ? -1 : CWnd::OnCreate(lpCreateStruct);
    }
    void OnDestroy() {
        g_arrCalls.push_back("destroy");
        CWnd::OnDestroy();
    }
    void OnClose() {
        g_arrCalls.push_back("close");
        // The base handler destroys the window, so leaving it out keeps the window open.
        if (!m_bKeepOnClose)
            CWnd::OnClose();
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
        g_arrCalls.push_back("key " + std::to_string(nChar) + " " + std::to_string(nRepCnt) + " " +
                             std::to_string(nFlags));
    }
    void OnLButtonDown(UINT nFlags, CPoint point) {
        g_arrCalls.push_back("click " + std::to_string(nFlags) + " " + std::to_string(point.x) +
                             "," + std::to_string(point.y));
    }
    void OnTestCommand() { g_arrCalls.push_back("command"); }
    // The sum depends on both parameters, and the result has to come back through SendMessage: 40
    // and 2 give 42.
    LRESULT OnQuestion(WPARAM wParam, LPARAM lParam) {
        return static_cast<LRESULT>(wParam) + lParam;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_COMMAND(ID_TEST_COMMAND, OnTestCommand)
ON_MESSAGE(WM_TEST_QUESTION, OnQuestion)
END_MESSAGE_MAP()

LRESULT PlainWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hWnd, message, wParam, lParam);
}

// Makes windows with no CWnd behind them, for the tests that attach or look up handles. Each call
// registers the class again and ignores the result; a null parent gives a top-level window.
HWND CreatePlainWindow(HWND hWndParent, UINT nID) {
    static const WNDCLASS wc{0, PlainWndProc, "PlainTestWindow"};
    RegisterClass(&wc);
    return CreateWindow("PlainTestWindow", "", hWndParent ? DWORD{WS_CHILD} : DWORD{0}, 0, 0, 0, 0,
                        hWndParent, nID, nullptr);
}

class WndMessageTest : public ::testing::Test {
protected:
    void SetUp() override { g_arrCalls.clear(); }
    // Throws away queued messages without dispatching them and frees the temporary CWnd objects,
    // so that neither carries over into the next test.
    void TearDown() override {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        CWnd::DeleteTempMap();
    }
};

TEST_F(WndMessageTest, QueuedMessagesReachTheirHandlersDecoded) {
    CTestWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(nullptr, "test", 0, 0, 0, 100, 100, nullptr, 0));
    // For a key the low word is the repeat count and the high word the flags: 3 and 0x1E arrive as
    // 3 and 30, and 0x151, which has the extended-key bit 0x100, as 337. For a click the words are
    // x and y.
    const struct {
        UINT nMessage;
        WPARAM wParam;
        LPARAM lParam;
        const char* pszCall;
    } rows[] = {
        {WM_KEYDOWN, 'A', PackLParam(3, 0x1E), "key 65 3 30"},
        {WM_KEYDOWN, 0x22, PackLParam(1, 0x151), "key 34 1 337"},
        {WM_LBUTTONDOWN, 0x0001, PackLParam(10, 20), "click 1 10,20"},
        {WM_LBUTTONDOWN, 0x0005, PackLParam(-5, -7), "click 5 -5,-7"},
        {WM_COMMAND, ID_TEST_COMMAND, 0, "command"},
    };
    for (const auto& row : rows) {
        g_arrCalls.clear();
        ASSERT_TRUE(PostMessage(wnd.m_hWnd, row.nMessage, row.wParam, row.lParam));
        MSG msg;
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        DispatchMessage(&msg);
        EXPECT_EQ(g_arrCalls, std::vector<std::string>{row.pszCall}) << row.pszCall;
    }
    EXPECT_EQ(wnd.SendMessage(WM_TEST_QUESTION, 40, 2), 42);
    wnd.DestroyWindow();
}

TEST_F(WndMessageTest, UnknownCommandsAndMessagesChangeNothing) {
    CTestWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(nullptr, "test", 0, 0, 0, 100, 100, nullptr, 0));
    g_arrCalls.clear();
    // ID_TEST_COMMAND + 1, command 0 and WM_USER + 99 have no entry in the test window's map, and
    // the window must survive them.
    wnd.SendMessage(WM_COMMAND, ID_TEST_COMMAND + 1);
    wnd.SendMessage(WM_COMMAND, 0);
    wnd.SendMessage(WM_USER + 99);
    EXPECT_TRUE(g_arrCalls.empty());
    EXPECT_TRUE(IsWindow(wnd.m_hWnd));
    wnd.DestroyWindow();
}

TEST_F(WndMessageTest, CreationAttachesBeforeCreateAndPassesParameters) {
    CTestWnd parent;
    ASSERT_TRUE(parent.CreateEx(nullptr, "parent", 0, 0, 0, 100, 100, nullptr, 0));
    CTestWnd child;
    int nParam = 0;
    // Width is 31 - 1 = 30 and height 42 - 2 = 40, the value expected in cy below.
    const CRect rect(1, 2, 31, 42);
    ASSERT_TRUE(child.CreateEx(nullptr, "child", WS_CHILD, rect.left, rect.top, rect.Width(),
                               rect.Height(), parent.m_hWnd, 7, &nParam));
    EXPECT_EQ(child.m_cs.lpCreateParams, &nParam);
    EXPECT_EQ(child.m_cs.nID, 7u);
    EXPECT_EQ(child.m_cs.hwndParent, parent.m_hWnd);
    EXPECT_EQ(child.m_cs.style, DWORD{WS_CHILD});
    EXPECT_EQ(child.m_cs.x, 1);
    EXPECT_EQ(child.m_cs.cy, 40);
    EXPECT_EQ(CWnd::FromHandlePermanent(child.m_hWnd), &child);
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(child.GetDlgCtrlID(), 7);
    // Only the parent is destroyed by hand; two destroy entries in the log show that the child's
    // handler ran as well.
    parent.DestroyWindow();
    EXPECT_EQ(child.m_hWnd, nullptr) << "destroying the parent destroys and detaches the child";
    EXPECT_EQ(g_arrCalls, (std::vector<std::string>{"create", "create", "destroy", "destroy"}));
}

TEST_F(WndMessageTest, RefusedCreationLeavesNoWindow) {
    CTestWnd wnd;
    wnd.m_bRefuseCreate = TRUE;
    EXPECT_FALSE(wnd.CreateEx(nullptr, "test", 0, 0, 0, 100, 100, nullptr, 0));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // The window was already attached when OnCreate returned -1, so its OnDestroy still runs, and
    // m_hWnd ends up null.
    EXPECT_EQ(g_arrCalls, (std::vector<std::string>{"create", "destroy"}));
}

TEST_F(WndMessageTest, CloseDestroysUnlessTheHandlerKeepsTheWindow) {
    for (BOOL bKeep : {FALSE, TRUE}) {
        CTestWnd wnd;
        wnd.m_bKeepOnClose = bKeep;
        ASSERT_TRUE(wnd.CreateEx(nullptr, "test", 0, 0, 0, 100, 100, nullptr, 0));
        HWND hWnd = wnd.m_hWnd;
        wnd.SendMessage(WM_CLOSE);
        EXPECT_EQ(IsWindow(hWnd), bKeep);
        EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), bKeep ? &wnd : nullptr);
        // Ends the kept window. When close has already destroyed it this call logs nothing, so
        // each pass has one destroy.
        wnd.DestroyWindow();
    }
    EXPECT_EQ(g_arrCalls, (std::vector<std::string>{"create", "close", "destroy", "create", "close",
                                                    "destroy"}));
}

TEST_F(WndMessageTest, AttachedHandleMapsToItsObjectUntilDetached) {
    HWND hWnd = CreatePlainWindow(nullptr, 0);
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(hWnd));
    EXPECT_EQ(CWnd::FromHandle(hWnd), &wnd);
    EXPECT_EQ(wnd.Detach(), hWnd);
    // FromHandlePermanent knows attached objects only, while FromHandle makes a temporary one when
    // none is attached.
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    CWnd* pTemporary = CWnd::FromHandle(hWnd);
    ASSERT_NE(pTemporary, nullptr);
    EXPECT_EQ(pTemporary->m_hWnd, hWnd);
    EXPECT_EQ(CWnd::FromHandle(hWnd), pTemporary) << "one temporary object per handle";
    CWnd::DeleteTempMap();
    EXPECT_TRUE(IsWindow(hWnd)) << "releasing a temporary object keeps its window";
    DestroyWindow(hWnd);
}

// The tree, by id: the root has 1, 2 and 5; 1 holds 2, which holds 3; 2 holds 4; 5 holds 3. Id 2
// gives the root's own child rather than the deeper one under 1, and id 3 gives the one under 1
// because that branch is searched before 5. Started at hThird, the same id finds hThirdChild.
TEST_F(WndMessageTest, DescendantSearchPrefersChildrenThenDescendsInOrder) {
    HWND hRoot = CreatePlainWindow(nullptr, 0);
    HWND hFirst = CreatePlainWindow(hRoot, 1);
    HWND hFirstChild = CreatePlainWindow(hFirst, 2);
    HWND hFirstGrandchild = CreatePlainWindow(hFirstChild, 3);
    HWND hSecond = CreatePlainWindow(hRoot, 2);
    HWND hSecondChild = CreatePlainWindow(hSecond, 4);
    HWND hThird = CreatePlainWindow(hRoot, 5);
    HWND hThirdChild = CreatePlainWindow(hThird, 3);
    const struct {
        int nID;
        HWND hExpected;
    } rows[] = {{1, hFirst},       {2, hSecond}, {3, hFirstGrandchild},
                {4, hSecondChild}, {5, hThird},  {6, nullptr}};
    for (const auto& row : rows)
        EXPECT_EQ(GetDescendantWindow(hRoot, row.nID), row.hExpected) << row.nID;
    EXPECT_EQ(GetDescendantWindow(hThird, 3), hThirdChild);

    CWnd root;
    ASSERT_TRUE(root.Attach(hRoot));
    CWnd* pFound = root.GetDescendantWindow(4);
    ASSERT_NE(pFound, nullptr);
    EXPECT_EQ(pFound->m_hWnd, hSecondChild);
    EXPECT_EQ(root.GetDescendantWindow(6), nullptr);
    // Destroying the root takes its descendants with it, so the other handles need no cleanup.
    root.DestroyWindow();
    EXPECT_FALSE(IsWindow(hSecondChild));
}

} // namespace
