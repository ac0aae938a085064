// Toolbar windows: child windows of the window class "TOOLBAR", a row of buttons of 24 x 22
// pixels with 16 x 15 images cut in order from one bitmap strip, and 8-pixel gaps. The strip's
// black, dark gray, light gray and white become the button text, shadow, face and highlight
// colours of the current colour scheme. A disabled button is grayed and ignores the mouse.
//
// The buttons tell the toolbar's parent through WM_COMMAND, with the button's command id in the
// low word of wParam, the code in the high word and the toolbar in lParam: TBN_PRESSED when the
// left button goes down on an enabled button, TBN_RELEASED when it comes up anywhere, and
// TBN_CLICKED when it came up over the button it went down on. All three are sent from inside
// the screen's event handling (win/MessageQueue.h).
#pragma once

#include "win/WinTypes.h"

// One entry of TB_SETBUTTONS; idCommand 0 is a gap.
struct TOOLBUTTON {
    UINT idCommand;
    LPCSTR lpszName;   // what screen readers and the tip call the button
    LPCSTR lpszPrompt; // what screen readers describe it with
};

// TB_SETBITMAP takes the image resource of the strip in wParam, for the next TB_SETBUTTONS;
// FALSE when there is no such image or it does not load.
// TB_SETBUTTONS lays out wParam entries from the TOOLBUTTON array in lParam; images go to the
// buttons in order. TB_ENABLEBUTTON enables (lParam TRUE) or disables entry wParam.
// TB_GETBARHEIGHT answers the height in pixels of the row. TB_HITTEST answers the entry whose
// button, enabled or not, holds the client point lParam points to (a POINT), else -1.
enum : UINT {
    TB_SETBITMAP = WM_USER + 1,
    TB_SETBUTTONS = WM_USER + 2,
    TB_ENABLEBUTTON = WM_USER + 3,
    TB_GETBARHEIGHT = WM_USER + 4,
    TB_HITTEST = WM_USER + 5,
};

enum : WORD { TBN_PRESSED = 1, TBN_RELEASED = 2, TBN_CLICKED = 3 };

// Makes "TOOLBAR" known to CreateWindow; calling it again changes nothing.
void RegisterToolbarWindowClass();
