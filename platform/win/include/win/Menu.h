// Menus: a menu bar of drop-down menus whose items carry command ids, texts (an '&' marks the
// mnemonic, a tab starts the key hint) and grayed and checked states. A menu set on a window
// of a Qt application is shown in its menu bar. While the user works in it the window gets
// WM_INITMENUPOPUP (a drop-down menu is about to open: bring its items up to date now),
// WM_MENUSELECT (an item became selected; id 0 with flags 0xFFFF and no menu when the menu
// closes), a queued WM_ENTERIDLE once the menu waits for the user again, and, for a chosen
// item, a queued WM_COMMAND with the item's id. F1 in an open menu reaches the window as a key
// message, with the menu still open.
#pragma once

#include "win/WinTypes.h"

struct HMENU__;
using HMENU = HMENU__*;

enum : UINT {
    MF_STRING = 0x0000,
    MF_ENABLED = 0x0000,
    MF_UNCHECKED = 0x0000,
    MF_BYCOMMAND = 0x0000,
    MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002,
    MF_CHECKED = 0x0008,
    MF_POPUP = 0x0010,
    MF_BYPOSITION = 0x0400,
    MF_SEPARATOR = 0x0800,
    MF_SYSMENU = 0x2000,
};

enum : UINT {
    WM_INITMENU = 0x0116,
    WM_INITMENUPOPUP = 0x0117,
    WM_MENUSELECT = 0x011F,
    WM_ENTERIDLE = 0x0121,
};

enum : WPARAM { MSGF_MENU = 2 }; // WM_ENTERIDLE from a menu

inline constexpr UINT MENU_ITEM_POPUP = 0xFFFFFFFF; // GetMenuItemID of a drop-down menu

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its drop-down menus; a menu set on a window is destroyed with it.
BOOL DestroyMenu(HMENU hMenu);
// For MF_POPUP, nIDNewItem is the drop-down menu's handle, which the new item then owns.
BOOL AppendMenu(HMENU hMenu, UINT nFlags, std::uintptr_t nIDNewItem, LPCSTR lpszNewItem);

int GetMenuItemCount(HMENU hMenu);
// 0 for a separator, MENU_ITEM_POPUP for a drop-down menu.
UINT GetMenuItemID(HMENU hMenu, int nPos);
HMENU GetSubMenu(HMENU hMenu, int nPos);
int GetMenuString(HMENU hMenu, UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags);
// Each returns the item's former state flags, or 0xFFFFFFFF when there is no such item.
UINT EnableMenuItem(HMENU hMenu, UINT nIDEnableItem, UINT nEnable);
UINT CheckMenuItem(HMENU hMenu, UINT nIDCheckItem, UINT nCheck);
UINT GetMenuState(HMENU hMenu, UINT nID, UINT nFlags);

BOOL SetMenu(HWND hWnd, HMENU hMenu);
HMENU GetMenu(HWND hWnd);
// Closes the menu the user has open, if any.
BOOL EndMenu();
// The drop-down menu of the window's menu bar that holds the command, or nullptr.
HMENU FindMenuOfCommand(HMENU hMenu, UINT nID);
