// Message boxes: a text, an optional icon and a row of standard buttons in a modal dialog
// made by the dialog manager, so a box runs on the program's message queue and looks like
// the program's other dialogs.
#pragma once

#include "win/WinTypes.h"

enum : UINT {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_ABORTRETRYIGNORE = 0x0002,
    MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004,
    MB_RETRYCANCEL = 0x0005,
    MB_TYPEMASK = 0x000F,

    MB_ICONHAND = 0x0010,
    MB_ICONSTOP = MB_ICONHAND,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONASTERISK = 0x0040,
    MB_ICONINFORMATION = MB_ICONASTERISK,
    MB_ICONMASK = 0x00F0,

    MB_DEFBUTTON1 = 0x0000,
    MB_DEFBUTTON2 = 0x0100,
    MB_DEFBUTTON3 = 0x0200,
    MB_DEFMASK = 0x0F00,
};

// Shows lpszText ("\n" starts a new line; long lines wrap) under the caption ("Error" for
// nullptr) and answers the id of the button chosen (IDOK, IDCANCEL, IDYES, IDNO ...). Escape
// and the close box answer IDCANCEL where the box has a Cancel button, IDOK in an MB_OK box,
// and do nothing otherwise. The box sounds its icon's event as it opens.
int MessageBox(HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType);
// The same box with lpszDetails ("\n" between lines) behind a Show Details... button beside
// the others, as Qt's message boxes keep a detailed text: the button shows the details below
// the buttons, in a read-only text that scrolls when it is long and can be copied, and then
// hides them again. Without details (nullptr or empty) it is the box of MessageBox.
int MessageBoxWithDetails(HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszDetails, LPCSTR lpszCaption,
                          UINT nType);
