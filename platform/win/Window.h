// Window handles: each window is a record with a window procedure, a parent, a control id
// and a style. Handles are never reused, so a message posted to a window that was
// destroyed in the meantime is recognised and dropped instead of reaching another window.
#pragma once

#include "win/WinTypes.h"

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    LPCSTR lpszClassName;
};

enum : DWORD {
    WS_CHILD = 0x40000000,
    WS_VISIBLE = 0x10000000,
};

BOOL RegisterClass(const WNDCLASS* lpWndClass);

// Sends WM_CREATE with lpParam as its lParam; a window procedure that answers -1 refuses the
// window, and CreateWindow then returns nullptr.
HWND CreateWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, UINT nID, void* lpParam);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
HWND GetParent(HWND hWnd);
int GetDlgCtrlID(HWND hWnd);
DWORD GetWindowStyle(HWND hWnd);

// Calls the window procedure at once; 0 for a window that does not exist.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
