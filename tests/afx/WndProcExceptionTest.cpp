// A framework exception that no handler caught ends in the window procedure as one message
// box; it never passes back through the window system's (Qt's) event handling.
#include "afx/AfxRes.h"
#include "afx/FrameworkResources.h"
#include "afx/Wnd.h"
#include "core/Exception.h"
#include "support/ModalDriver.h"
#include "win/MessageQueue.h"

#include <gtest/gtest.h>

#include <new>

namespace {

constexpr UINT ID_THROW_FILE = 301;
constexpr UINT ID_THROW_MEMORY = 302;

class CThrowingWnd : public CWnd {
    void OnThrowFile() { throw CFileException(CFileException::hardIO, 5, "x"); }
    void OnThrowMemory() { throw std::bad_alloc(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
ON_COMMAND(ID_THROW_FILE, OnThrowFile)
ON_COMMAND(ID_THROW_MEMORY, OnThrowMemory)
END_MESSAGE_MAP()

TEST(WndProcExceptionTest, AnUncaughtFailureBecomesOneMessage) {
    RegisterFrameworkResourceModule(&AfxFrameworkResources());
    CThrowingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(nullptr, "thrower", WS_VISIBLE, 0, 0, 100, 100, nullptr, 0));
    QString strSeen;
    CModalDriver driver({AnswerBoxStep(&strSeen, "OK"), AnswerBoxStep(&strSeen, "OK")});
    // Posted and dispatched, as input arrives: each failure stops in the procedure.
    for (UINT nID : {ID_THROW_FILE, ID_THROW_MEMORY}) {
        ASSERT_TRUE(PostMessage(wnd.m_hWnd, WM_COMMAND, nID, 0));
        MSG msg;
        ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
        EXPECT_NO_THROW(DispatchMessage(&msg));
    }
    EXPECT_TRUE(driver.StepsDone());
    EXPECT_EQ(strSeen.toStdString(), "Internal application error.|Out of memory.|");
    wnd.DestroyWindow();
}

} // namespace
