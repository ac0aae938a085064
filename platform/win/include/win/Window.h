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

// A window of a class with CS_DBLCLKS gets the second press of a double click as
// WM_LBUTTONDBLCLK; other windows get it as one more WM_LBUTTONDOWN.
enum : UINT { CS_DBLCLKS = 0x0008 };

enum : DWORD {
    WS_CHILD = 0x40000000,
    WS_VISIBLE = 0x10000000,
};

BOOL RegisterClass(const WNDCLASS* lpWndClass);

// The creation parameters WM_CREATE carries in its lParam.
struct CREATESTRUCT {
    void* lpCreateParams;
    UINT nID;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    DWORD style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// Sends WM_CREATE with the window's CREATESTRUCT (lpParam as its lpCreateParams); a window
// procedure that answers -1 refuses the window, and CreateWindow then returns nullptr.
HWND CreateWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, UINT nID, void* lpParam);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
HWND GetParent(HWND hWnd);
int GetDlgCtrlID(HWND hWnd);
DWORD GetWindowStyle(HWND hWnd);
// GCL_STYLE: the style its class was registered with. 0 for a window that does not exist and
// for any other index.
enum : int { GCL_STYLE = -26 };
DWORD GetClassLong(HWND hWnd, int nIndex);

// A window's children are kept in the order they were created.
enum : UINT { GW_HWNDNEXT = 2, GW_CHILD = 5 };
// GW_CHILD: the first child of hWnd; GW_HWNDNEXT: the next sibling. nullptr when there is none.
HWND GetWindow(HWND hWnd, UINT nCmd);
// The first child with that control id, else the first found in the children's subtrees, in
// child order; nullptr when no descendant has it.
HWND GetDescendantWindow(HWND hWnd, int nID);

// Calls the window procedure at once; 0 for a window that does not exist.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
