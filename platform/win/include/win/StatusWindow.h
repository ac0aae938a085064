// Status windows: child windows of the window class "STATUSBAR", a row of panes along the
// bottom of a frame. Each pane is a label in a small font; a text wider than its pane is cut
// at the pane's right edge. The window keeps no texts of its own: its owner says what each
// pane shows. Without a screen the messages are answered and nothing is shown.
#pragma once

#include "win/WinTypes.h"

// One pane of SB_SETPANES. A stretching pane is a quarter of the screen at least and takes
// the width the others leave; any other pane is as wide as its text needs.
struct STATUSPANE {
    LPCSTR lpszText;
    BOOL bStretch;
    BOOL bBorder;
    BOOL bShowText; // FALSE: the pane stays empty, but keeps its width
};

// SB_SETPANES lays out the row anew: wParam panes from the STATUSPANE array in lParam.
// SB_SETPANETEXT shows lParam's text (nullptr: none) in pane wParam; a search writes panes far
// faster than anyone reads, so the labels take the newest texts at most every few hundredths
// of a second. SB_GETBARHEIGHT answers the height in pixels the row needs (0 without a screen).
enum : UINT {
    SB_SETPANES = WM_USER + 1,
    SB_SETPANETEXT = WM_USER + 2,
    SB_GETBARHEIGHT = WM_USER + 3,
};

// Makes "STATUSBAR" known to CreateWindow; calling it again changes nothing.
void RegisterStatusWindowClass();
