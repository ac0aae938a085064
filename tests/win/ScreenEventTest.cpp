// Which messages arrive from inside Qt's event handling, where no modal loop may start.
#include "win/MessageQueue.h"

#include "win/Window.h"
#include "win/WindowDisplay.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <map>

namespace {

// For each message the window got: whether it came from inside Qt's event handling.
std::map<UINT, BOOL> g_mapInScreenEvent;

LRESULT RecordingWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_mapInScreenEvent[message] = InScreenEvent();
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

TEST(ScreenEventTest, PaintAndSizeComeFromQtAndQueuedMessagesDoNot) {
    static const WNDCLASS wc{0, RecordingWndProc, "ScreenEventTest"};
    RegisterClass(&wc);
    const DWORD dwStyle = WS_OVERLAPPEDWINDOW;
    const HWND hWnd = CreateWindow("ScreenEventTest", "", dwStyle | WS_VISIBLE, 0, 0, 200, 100,
                                   nullptr, 0, nullptr);
    ASSERT_NE(hWnd, nullptr);
    g_mapInScreenEvent.clear();
    MoveWindow(hWnd, 0, 0, 300, 150, TRUE);
    InvalidateRect(hWnd, nullptr, TRUE);
    UpdateWindow(hWnd);
    PostMessage(hWnd, WM_USER, 0, 0);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);

    EXPECT_EQ(g_mapInScreenEvent[WM_SIZE], TRUE);
    EXPECT_EQ(g_mapInScreenEvent[WM_PAINT], TRUE);
    EXPECT_EQ(g_mapInScreenEvent[WM_USER], FALSE);
    EXPECT_FALSE(InScreenEvent()) << "once the handlers return";
    DestroyWindow(hWnd);
}

} // namespace
