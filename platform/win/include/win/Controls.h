// Push buttons, static controls and read-only edit controls: child windows of the window classes
// "BUTTON", "STATIC" and "EDIT", each shown by a Qt widget inside its client area.
//
// A click on a push button reaches the program as WM_COMMAND(MAKEWPARAM(id, BN_CLICKED),
// button) posted to the button's parent. A static shows its window text: SS_LEFT and
// SS_CENTER wrap it at word boundaries, "&" marks the next character as a mnemonic (shown
// underlined, "&&" is one ampersand) unless SS_NOPREFIX shows every character as it is.
// SS_ICON shows an image resource (ImageResource.h) or one of the system's icons, and takes
// the image's size. SS_LEFTNOWORDWRAP keeps the text on one line. SS_EDITCONTROL wraps the way
// a multi-line edit control does, at word boundaries and inside a word too long for a line, so
// that every character shows (a path is one long word); the control's window grows downwards
// to hold every line, and the whole text is its tooltip.
//
// An edit control is the multi-line, read-only kind (ES_MULTILINE | ES_READONLY): it shows its
// window text wrapped as SS_EDITCONTROL wraps it, within its window, with a vertical scroll bar
// when the text is longer. The user may select and copy it with the mouse; Up, Down, Page Up,
// Page Down, Home and End scroll it, and Ctrl+C copies the selection, or the whole text.
#pragma once

#include "win/WinTypes.h"

inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;

inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_ICON = 0x0003;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
inline constexpr DWORD SS_TYPEMASK = 0x000F;
inline constexpr DWORD SS_NOPREFIX = 0x0080;
inline constexpr DWORD SS_EDITCONTROL = 0x2000;

inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_READONLY = 0x0800;

enum : WORD { BN_CLICKED = 0 };

// BM_CLICK acts as a click by the user; BM_SETSTYLE with BS_DEFPUSHBUTTON or BS_PUSHBUTTON
// shows or removes the default button's heavier frame.
enum : UINT {
    BM_SETSTYLE = 0x00F4,
    BM_CLICK = 0x00F5,
};

// The system's icons, for message boxes.
enum : UINT {
    IDI_HAND = 32513,
    IDI_QUESTION = 32514,
    IDI_EXCLAMATION = 32515,
    IDI_ASTERISK = 32516,
};

// Makes "BUTTON", "STATIC", "EDIT", "LISTBOX", "STATUSBAR" and "TOOLBAR" known to CreateWindow; the
// dialog manager does it before it makes its first dialog, and calling it again changes nothing.
void RegisterControlClasses();
