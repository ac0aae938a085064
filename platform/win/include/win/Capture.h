// The mouse capture and what lies under the mouse. While a window holds the capture, a press
// of the left mouse button anywhere on the program's windows, except in their menu bars and
// open menus (which work as usual), is taken from the window it hits and posted to the
// capturing window as WM_LBUTTONDOWN, at the point in its client coordinates; the release
// that follows the press is dropped. Keys go where they always go.
//
// Only what the program's own windows show can be hit: the caption and border of a top-level
// window belong to the desktop's window manager, whose clicks never reach the program.
#pragma once

#include "win/WinTypes.h"

HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();

BOOL ClientToScreen(HWND hWnd, POINT* lpPoint);
BOOL ScreenToClient(HWND hWnd, POINT* lpPoint);
// The innermost of the program's windows showing that point of the screen, or nullptr.
HWND WindowFromPoint(POINT ptScreen);

enum : UINT { WM_NCHITTEST = 0x0084 };

// DefWindowProc's answer to WM_NCHITTEST, whose lParam holds a point of the screen: the part
// of the window there. A window shows its client area, its scroll bars, the size box where
// both scroll bars meet and, for a top-level window, its menu bar.
enum : LRESULT {
    HTNOWHERE = 0,
    HTCLIENT = 1,
    HTCAPTION = 2,
    HTSYSMENU = 3,
    HTSIZE = 4,
    HTMENU = 5,
    HTHSCROLL = 6,
    HTVSCROLL = 7,
    HTMINBUTTON = 8,
    HTMAXBUTTON = 9,
    HTLEFT = 10,
    HTRIGHT = 11,
    HTTOP = 12,
    HTTOPLEFT = 13,
    HTTOPRIGHT = 14,
    HTBOTTOM = 15,
    HTBOTTOMLEFT = 16,
    HTBOTTOMRIGHT = 17,
    HTBORDER = 18,
};
