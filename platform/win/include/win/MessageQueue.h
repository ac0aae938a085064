// The one message queue of the program's one GUI thread.
//
// Input that reaches our windows through Qt (keys, mouse buttons, menu and toolbar commands,
// close requests) and the messages the program posts itself become MSG records in this
// queue; nothing is handled inside Qt's own event handlers. PeekMessage first lets Qt process
// what is pending once (which queues new input and performs painting), then removes at most
// one MSG. GetMessage waits in Qt while the queue is empty. Only DispatchMessage calls a window
// procedure for a queued message, so a caller that peeks one message at a time (the directory
// walk does, twice per directory) decides exactly how much of the user's input runs.
//
// Handlers may run nested inside other handlers through these calls: a handler must not hold
// a reference into a window or document that a nested message could destroy.
#pragma once

#include "win/WinTypes.h"

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);

// hWnd nullptr takes messages for every window; a range of 0 to 0 takes every message.
BOOL PeekMessage(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);

// FALSE for WM_QUIT, -1 when there is nothing to wait for (no Qt application runs and the
// queue holds no matching message).
BOOL GetMessage(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);

// Posts WM_CHAR (WM_SYSCHAR) for a key-down message whose key gives a character.
BOOL TranslateMessage(const MSG* lpMsg);

// Calls the window procedure of the message's window; a message for a window that no longer
// exists, or for no window, is dropped.
LRESULT DispatchMessage(const MSG* lpMsg);

DWORD GetTickCount();
