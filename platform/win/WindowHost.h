// Private to platform/win: the screen side of a window, made and released with its record.
#pragma once

#include "win/WinTypes.h"

class QRect;
class QWidget;

void HostCreateWindow(HWND hWnd, HWND hWndParent, DWORD dwStyle, LPCSTR lpszName, int x, int y,
                      int nWidth, int nHeight);
// Shows a window made with WS_VISIBLE once its WM_CREATE has accepted it, so Qt's first
// events (size, paint) reach a window that is fully made.
void HostShowCreatedWindow(HWND hWnd);
void HostDestroyWindow(HWND hWnd);

// TRUE when the program runs a Qt application with widgets, so windows are shown on a screen;
// without one, windows keep their state and show nothing.
bool HostHasGui();

// The widget that shows the window's client area, where child windows and controls go;
// nullptr without a Qt application.
QWidget* HostClientWidget(HWND hWnd);
// The widget of the whole window (the top-level widget for a top-level window).
QWidget* HostWindowWidget(HWND hWnd);

// The client area's paint event: erases the update area and sends WM_PAINT, during which
// BeginPaint draws with Qt's painter.
void HostPaint(HWND hWnd, QWidget* pClient, const QRect& rcUpdate);
// What DefWindowProc does with WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH.
void HostStoreWindowText(HWND hWnd, LPCSTR lpszString);
int HostCopyWindowText(HWND hWnd, LPSTR lpszStringBuf, int nMaxCount);
int HostWindowTextLength(HWND hWnd);
// What DefWindowProc answers to WM_NCHITTEST: the part of the window at a point of the screen.
LRESULT HostHitTest(HWND hWnd, POINT ptScreen);
// Destroys the menu set on a window that goes.
void HostDestroyWindowMenu(HWND hWnd);
