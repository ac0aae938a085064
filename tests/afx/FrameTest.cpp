// The framework's frame, bars and scroll view in a minimal frame of their own: the layout of
// the bars, the message pane, the toolbar's enabling and buttons, and scrolling.
#include "afx/FrameWnd.h"

#include "afx/AfxRes.h"
#include "afx/CmdUI.h"
#include "afx/Dc.h"
#include "afx/ScrollView.h"
#include "afx/StatusBar.h"
#include "afx/ToolBar.h"
#include "win/ImageResource.h"
#include "win/MessageQueue.h"
#include "win/ResourceModule.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT IDR_TESTFRAME = 100;
constexpr UINT ID_TEST_GO = 501;
constexpr UINT ID_TEST_IDLE = 502; // no handler: disabled

// The part before the newline is the message for pane 0, the part after it the button's name:
// ID_TEST_GO shows Go forward and is found as Go.
const STRINGRESOURCE STRINGS[] = {
    {IDR_TESTFRAME, "Frame Test"},  {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_TEST_GO, "Go forward\nGo"}, {ID_TEST_IDLE, "Do nothing\nIdle"},
    {ID_INDICATOR_CAPS, "CAP"},
};
const RESOURCEMODULE MODULE{STRINGS, {}, {}};

// A strip of two 16 x 15 images: light gray faces.
std::vector<std::string> StripLines() {
    // XPM text: 32 wide, 15 high, one color, one character per pixel. With the color line and 15
    // rows that makes 17 strings.
    std::vector<std::string> arrLines{"32 15 1 1", ". c #C0C0C0"};
    arrLines.insert(arrLines.end(), 15, std::string(32, '.'));
    return arrLines;
}

std::vector<UINT> g_arrCommands;

class CTestFrame : public CFrameWnd {
public:
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

protected:
    // Runs while the frame's window is being created, base class first. Any step that fails
    // returns -1, which makes LoadFrame fail. The counts 3 and 2 must match the arrays; the
    // leading ID_SEPARATOR in arrIndicators is the message pane, so CAP is pane 1.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        static const UINT arrButtons[] = {ID_TEST_GO, ID_SEPARATOR, ID_TEST_IDLE};
        static const UINT arrIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
        if (!m_wndToolBar.Create(this) || !m_wndToolBar.LoadBitmap(IDR_TESTFRAME) ||
            !m_wndToolBar.SetButtons(arrButtons, 3) || !m_wndStatusBar.Create(this) ||
            !m_wndStatusBar.SetIndicators(arrIndicators, 2))
            return -1;
        return 0;
    }
    void OnGo() { g_arrCommands.push_back(ID_TEST_GO); }
    void PostNcDestroy() override {} // the test owns the frame
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_TEST_GO, OnGo)
END_MESSAGE_MAP()

class CTestScrollView : public CScrollView {
public:
    // CView leaves OnDraw pure virtual; the scrolling test needs no picture.
    void OnDraw(CDC*) override {}
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterResourceModule(&MODULE);
        // The registered pointers lead into the strings of m_arrStrip, so that vector must be
        // complete before they are taken and unchanged afterwards.
        m_arrStrip = StripLines();
        for (const std::string& strLine : m_arrStrip)
            m_arrStripPointers.push_back(strLine.c_str());
        RegisterImageResource(IMAGE_BITMAP, IDR_TESTFRAME, m_arrStripPointers.data());
        g_arrCommands.clear();
        ASSERT_TRUE(m_frame.LoadFrame(IDR_TESTFRAME, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
        ShowWindow(m_frame.m_hWnd, SW_SHOW);
        // A known place and size: the layout test compares window rectangles with client
        // coordinates, which needs the frame at 0, 0.
        MoveWindow(m_frame.m_hWnd, 0, 0, 400, 300, TRUE);
        Pump();
    }
    void TearDown() override {
        m_frame.DestroyWindow();
        Pump();
        RegisterResourceModule(nullptr);
    }
    // Stands in for the message loop: empties the queue without waiting, then does the idle update
    // that enables or disables the toolbar buttons. WM_QUIT is taken out but not dispatched, as it
    // belongs to no window.
    void Pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message != WM_QUIT)
                DispatchMessage(&msg);
        }
        m_frame.OnIdleUpdateCmdUI();
    }
    static RECT WindowRect(const CWnd& wnd) {
        RECT rc{};
        GetWindowRect(wnd.m_hWnd, &rc);
        return rc;
    }
    // Searches all widgets of the application, so the name must be unique among tool buttons; the
    // result is nullptr when none matches.
    static QToolButton* Button(const char* pszName) {
        for (QWidget* pWidget : QApplication::allWidgets()) {
            auto* pButton = qobject_cast<QToolButton*>(pWidget);
            if (pButton && pButton->accessibleName() == QString::fromUtf8(pszName))
                return pButton;
        }
        return nullptr;
    }

    std::vector<std::string> m_arrStrip;
    std::vector<const char*> m_arrStripPointers;
    CTestFrame m_frame;
};

TEST_F(FrameTest, BarsTakeTheirEdgesAndThePaneFollowsTheFrame) {
    RECT rcClient{};
    GetClientRect(m_frame.m_hWnd, &rcClient);
    const RECT rcTool = WindowRect(m_frame.m_wndToolBar);
    const RECT rcStatus = WindowRect(m_frame.m_wndStatusBar);
    EXPECT_EQ(rcTool.top, 0);
    EXPECT_EQ(rcTool.bottom - rcTool.top, m_frame.m_wndToolBar.CalcFixedHeight());
    EXPECT_GT(m_frame.m_wndStatusBar.CalcFixedHeight(), 0);
    EXPECT_EQ(rcStatus.bottom, rcClient.bottom);
    EXPECT_EQ(rcStatus.bottom - rcStatus.top, m_frame.m_wndStatusBar.CalcFixedHeight());
    EXPECT_STREQ(m_frame.m_wndStatusBar.GetPaneText(0), "Ready");
    EXPECT_STREQ(m_frame.m_wndStatusBar.GetPaneText(1), "CAP");

    // Hidden, the bar gives its room to the rest and still takes the frame's texts.
    m_frame.SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(m_frame.m_wndStatusBar.IsVisible());
    m_frame.SetMessageText(ID_TEST_GO);
    EXPECT_STREQ(m_frame.m_wndStatusBar.GetPaneText(0), "Go forward");
    m_frame.SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(m_frame.m_wndStatusBar.IsVisible());
}

TEST_F(FrameTest, ButtonsFollowTheirHandlersAndReportPressReleaseAndClick) {
    const CToolBar& bar = m_frame.m_wndToolBar;
    ASSERT_EQ(bar.GetCount(), 3);
    EXPECT_TRUE(bar.IsButtonEnabled(0));
    EXPECT_FALSE(bar.IsButtonEnabled(1)) << "a gap";
    EXPECT_FALSE(bar.IsButtonEnabled(2)) << "no handler";
    QToolButton* pGo = Button("Go");
    QToolButton* pIdle = Button("Idle");
    ASSERT_NE(pGo, nullptr);
    ASSERT_NE(pIdle, nullptr);
    EXPECT_FALSE(pIdle->isEnabled());
    EXPECT_EQ(pGo->accessibleDescription(), "Go forward");

    // The press shows the button's message and the release restores the idle text. The release
    // only queues the command, so g_arrCommands stays empty until Pump dispatches it.
    QTest::mousePress(pGo, Qt::LeftButton);
    EXPECT_STREQ(m_frame.m_wndStatusBar.GetPaneText(0), "Go forward");
    QTest::mouseRelease(pGo, Qt::LeftButton);
    EXPECT_STREQ(m_frame.m_wndStatusBar.GetPaneText(0), "Ready");
    EXPECT_TRUE(g_arrCommands.empty()) << "the command is queued, not run inside Qt";
    Pump();
    EXPECT_EQ(g_arrCommands, std::vector<UINT>{ID_TEST_GO});
}

// A frame narrower than its toolbar cuts the buttons at its edge; none moves over another.
TEST_F(FrameTest, ButtonsKeepTheirPlacesInANarrowFrame) {
    QToolButton* pGo = Button("Go");
    QToolButton* pIdle = Button("Idle");
    ASSERT_NE(pGo, nullptr);
    ASSERT_NE(pIdle, nullptr);
    const QRect rcGo = pGo->geometry();
    const QRect rcIdle = pIdle->geometry();
    EXPECT_GE(rcIdle.left(), rcGo.right() + 8) << "the gap between them";
    for (const int nWidth : {60, 40, 20}) {
        MoveWindow(m_frame.m_hWnd, 0, 0, nWidth, 300, TRUE);
        Pump();
        EXPECT_EQ(pGo->geometry(), rcGo) << nWidth;
        EXPECT_EQ(pIdle->geometry(), rcIdle) << nWidth;
    }
}

TEST_F(FrameTest, ScrollViewMovesByLinesAndPagesWithinItsTotal) {
    auto* pView = new CTestScrollView; // owns itself once its window exists
    // AFX_IDW_PANE_FIRST makes the view the frame's main pane, so RecalcLayout replaces the 200 x
    // 100 rectangle; the client size is read only after that.
    ASSERT_TRUE(pView->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &m_frame,
                              AFX_IDW_PANE_FIRST));
    m_frame.RecalcLayout();
    Pump();
    const CSize sizeClient = pView->GetClientSize();
    pView->SetScrollSizes(MM_TEXT, CSize(0, sizeClient.cy + 45), CSize(0, 30), CSize(0, 10));
    const struct {
        UINT nCode;
        LONG yAfter;
    } arrSteps[] = {
        {SB_LINEDOWN, 10}, {SB_PAGEDOWN, 40}, {SB_LINEDOWN, 45}, {SB_LINEDOWN, 45},
        {SB_LINEUP, 35},   {SB_TOP, 0},       {SB_BOTTOM, 45},   {SB_PAGEUP, 15},
    };
    for (const auto& step : arrSteps) {
        pView->SendMessage(WM_VSCROLL, step.nCode);
        EXPECT_EQ(pView->GetScrollPosition().y, step.yAfter) << "after code " << step.nCode;
    }
    // The total now equals the client height, leaving a range of 0, so the position falls from 15
    // to 0.
    pView->SetScrollSizes(MM_TEXT, CSize(0, sizeClient.cy));
    EXPECT_EQ(pView->GetScrollPosition().y, 0) << "a total that fits scrolls back to the top";
}

} // namespace
