/*
 * Builds a menu bar from a resource table: each popup is filled with its items before it is
 * attached to the bar under its own text. An unknown id gives nullptr.
 */
#include "win/MenuResource.h"

#include "win/ResourceModule.h"

HMENU LoadMenu(UINT nID) {
    const MENURESOURCE* pResource = FindMenuResource(nID);
    if (!pResource)
        return nullptr;
    HMENU hMenu = CreateMenu();
    for (const POPUPRESOURCE& popup : pResource->popups) {
        HMENU hPopup = CreatePopupMenu();
        for (const MENUITEMRESOURCE& item : popup.items)
            AppendMenu(hPopup, item.nFlags, item.nID, item.lpszText);
        AppendMenu(hMenu, MF_POPUP, reinterpret_cast<std::uintptr_t>(hPopup), popup.lpszText);
    }
    return hMenu;
}
