// Images among the program's resources (toolbar bitmaps, icons, cursors), held as XPM text and
// found by id. The program registers them at start-up, before anything loads one.
#pragma once

#include "win/WinTypes.h"

// Bitmaps, icons and cursors are apart: a bitmap and an icon may have the same id.
enum : UINT { IMAGE_BITMAP = 0, IMAGE_ICON = 1, IMAGE_CURSOR = 2 };

// The XPM data must outlive the registration; registering an id again replaces its image.
void RegisterImageResource(UINT nType, UINT nID, const char* const* ppXpm);
// nullptr when no image of that type has that id.
const char* const* FindImageResource(UINT nType, UINT nID);
