// Dialog templates: a dialog box and its controls as a declarative table, the way the program's
// resources describe them. Positions and sizes are in dialog units: a horizontal unit is a
// quarter of the dialog font's average character width, a vertical unit an eighth of its
// height, so a template keeps its proportions whatever font the host gives.
#pragma once

#include "win/WinTypes.h"
#include "win/Window.h"
#include "win/WindowDisplay.h"

#include <span>

// Window styles that matter to dialogs and their controls. WS_GROUP and WS_TABSTOP share
// their bits with the minimize and maximize boxes of top-level windows.
// Constants rather than enumerators, so templates combine them with the other styles freely.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;

inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;

// One control. lpszClass is "BUTTON", "STATIC", "EDIT" or "LISTBOX"; for an SS_ICON static the text
// names the icon resource as "#" and its id ("#2").
struct DLGITEMTEMPLATE {
    LPCSTR lpszClass;
    LPCSTR lpszText;
    int nID;
    DWORD style;
    short x;
    short y;
    short cx;
    short cy;
};

// cx and cy give the client area; the dialog is placed over its owner, so x and y are kept
// only for completeness. Items come in tab order.
struct DLGTEMPLATE {
    DWORD style;
    LPCSTR lpszCaption;
    LPCSTR lpszFaceName;
    WORD nPointSize;
    short x;
    short y;
    short cx;
    short cy;
    std::span<const DLGITEMTEMPLATE> items;
};

// The id of controls nothing refers to.
inline constexpr int IDC_STATIC = -1;
