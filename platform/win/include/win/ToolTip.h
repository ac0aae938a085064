// Tooltips: a small window of text beside the mouse pointer. The window system posts
// WM_MOUSEHOVER to a window when the mouse has rested in its client area for a moment
// (wParam the MK_ key state, lParam the point in client coordinates); a window that has
// something to say about that place answers with ShowToolTip. A window that does not handle
// the message shows nothing.
#pragma once

#include "win/Gdi.h"
#include "win/WinTypes.h"

enum : UINT { WM_MOUSEHOVER = 0x02A1 };

// Shows lpszText at ptClient of hWnd's client area until the mouse leaves rcKeep (client
// coordinates), a key or button is pressed, or the window loses the focus. Does nothing
// without a screen.
void ShowToolTip(HWND hWnd, POINT ptClient, LPCSTR lpszText, const RECT& rcKeep);
// The text of the tooltip on the screen, "" when none is shown.
int GetToolTipText(LPSTR lpszBuffer, int nMaxCount);
