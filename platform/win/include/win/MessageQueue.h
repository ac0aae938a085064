// The one message queue of the program's one GUI thread.
//
// Input that reaches our windows through Qt (keys, mouse buttons and wheel, menu commands,
// scroll-bar actions, close requests) and the messages the program posts itself become MSG
// records in this queue. PeekMessage first lets Qt process what is pending once (which queues
// new input and performs painting), then removes at most one MSG. GetMessage waits in Qt while
// the queue is empty. Only DispatchMessage calls a window procedure for a queued message, so a
// caller that peeks one message at a time (the directory walk does, twice per directory)
// decides exactly how much of the user's input runs.
//
// Some messages cannot wait for the queue: they are sent from inside Qt's event handling,
// while Qt is in the middle of painting, laying out or tracking a menu:
//   WM_PAINT           the client area's paint event (BeginPaint draws with Qt's painter)
//   WM_SIZE            the client area's resize event, also while a modal loop runs
//   WM_MENUSELECT      a menu opening, an item becoming highlighted, the menu closing
//   WM_INITMENUPOPUP   a drop-down menu about to open
//   WM_SETFOCUS        a window's client area getting Qt's focus (activation, SetFocus)
//   WM_COMMAND         with TBN_PRESSED, TBN_RELEASED and TBN_CLICKED from toolbar buttons,
//                      and what their handlers send on (the frame's WM_SETMESSAGESTRING)
// and every message that a handler of these sends in turn. Their handlers run inside Qt's
// event processing, so they must not start a modal loop (a dialog, a message box, the print
// abort loop, waiting for the help engine: each would process Qt's events again from inside
// one of them) and must not let an exception escape (it would unwind through Qt). Where a
// modal loop starts, AssertModalLoopAllowed checks the first rule; an exception that reaches
// the window system there ends the program at once, at the handler that threw.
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

// TRUE while a message sent from inside Qt's event handling is handled (the list above).
BOOL InScreenEvent();
// Called where a modal loop starts, also by PeekMessage and GetMessage: a bug when it is
// inside a message sent from Qt's event handling.
void AssertModalLoopAllowed();
