// Menus made from the program's menu resources.
#pragma once

#include "win/Menu.h"

// A new menu bar with the resource's drop-down menus and items; nullptr when there is none.
// The caller owns it (SetMenu hands it to a window).
HMENU LoadMenu(UINT nID);
