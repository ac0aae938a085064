// What windows show on the screen: their place and size, text, visibility, scroll bars and
// painting. A window of a program that runs a Qt application is shown by a Qt widget: its
// client area paints through WM_PAINT (sent from Qt's paint event, with BeginPaint giving a
// device context over Qt's painter) and turns keys, mouse buttons, the wheel, scroll-bar
// actions and close requests into queued messages. Without a Qt application a window keeps the
// same state and shows nothing, so framework logic runs the same in tests without a display.
//
// Positions are in pixels; a child window's place is relative to its parent's client area.
#pragma once

#include "win/Gdi.h"
#include "win/WinTypes.h"

enum : UINT {
    WM_SIZE = 0x0005,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_HSCROLL = 0x0114,
    WM_VSCROLL = 0x0115,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_MOUSEWHEEL = 0x020A,
};

// WM_MOUSEWHEEL: the high word of wParam is the turn, in steps of WHEEL_DELTA a notch (less for
// a wheel that reports finer steps), positive away from the user; its low word holds the
// mouse-key flags and lParam the mouse's place on the screen. It goes to the window under the
// mouse, whose scroll bars included; DefWindowProc passes it on to the parent of a child window.
inline constexpr int WHEEL_DELTA = 120;
inline int GET_WHEEL_DELTA_WPARAM(WPARAM wParam) {
    return static_cast<SHORT>(HIWORD(static_cast<DWORD>(wParam)));
}
// The lines a notch of the wheel scrolls: the desktop's setting, 3 where it has none.
UINT GetWheelScrollLines();

enum : DWORD {
    WS_OVERLAPPED = 0x00000000,
    WS_BORDER = 0x00800000,
    WS_VSCROLL = 0x00200000,
    WS_HSCROLL = 0x00100000,
    WS_CLIPSIBLINGS = 0x04000000,
    WS_CAPTION = 0x00C00000,
    WS_SYSMENU = 0x00080000,
    WS_THICKFRAME = 0x00040000,
    WS_MINIMIZEBOX = 0x00020000,
    WS_MAXIMIZEBOX = 0x00010000,
    WS_OVERLAPPEDWINDOW =
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
};

inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOW = 5 };
enum : int { SB_HORZ = 0, SB_VERT = 1 };
// Scroll-bar actions, the low word of WM_HSCROLL's and WM_VSCROLL's wParam; lParam holds the
// thumb's position, all 32 bits of it, for SB_THUMBTRACK and SB_THUMBPOSITION.
enum : UINT {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};
enum : WPARAM { MK_LBUTTON = 0x0001, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008 };

// The range of a scroll bar runs from nMin to nMax, the last position; a bar whose range is
// empty is hidden. nPage sizes the thumb and is the step of a page action.
struct SCROLLINFO {
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

BOOL GetClientRect(HWND hWnd, RECT* lpRect);
// Relative to the parent's client area; for a top-level window, to the screen.
BOOL GetWindowRect(HWND hWnd, RECT* lpRect);
BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsIconic(HWND hWnd);
// Raises a top-level window above the others and makes it the active one.
BOOL BringWindowToTop(HWND hWnd);
BOOL SetWindowText(HWND hWnd, LPCSTR lpszString);
int GetWindowText(HWND hWnd, LPSTR lpszStringBuf, int nMaxCount);
int GetWindowTextLength(HWND hWnd);
// The window's icon: the image resource with that id, when there is one.
void SetWindowIcon(HWND hWnd, UINT nIDIcon);
// The colour the client area is erased with before it is painted.
void SetWindowBkColor(HWND hWnd, COLORREF crBack);

// nullptr: the whole client area. Painting happens when Qt next paints the window.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
// TRUE while part of the client area waits to be painted; lpRect may be nullptr.
BOOL GetUpdateRect(HWND hWnd, RECT* lpRect, BOOL bErase);
// Paints what is invalid at once.
BOOL UpdateWindow(HWND hWnd);
// Moves the client area's contents; what is uncovered is invalidated.
BOOL ScrollWindow(HWND hWnd, int dx, int dy, const RECT* lpRect, const RECT* lpClipRect);

BOOL SetScrollInfo(HWND hWnd, int nBar, const SCROLLINFO* lpsi, BOOL bRedraw);
BOOL GetScrollInfo(HWND hWnd, int nBar, SCROLLINFO* lpsi);
int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
int GetScrollPos(HWND hWnd, int nBar);

// Valid only while the window handles WM_PAINT.
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
// A device context for measuring and drawing on the client area outside WM_PAINT.
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);

// A disabled window takes no mouse or keyboard input, and neither do its child windows.
// Answers TRUE when the window was disabled before.
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);

HWND SetFocus(HWND hWnd);
// The window whose client area holds Qt's focus widget (a control's widget is inside its
// client area), or nullptr.
HWND GetFocus();
