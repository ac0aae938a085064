// Images among the program's resources (toolbar bitmaps, icons), held as XPM text and found
// by id. The program registers them at start-up, before anything loads one.
#pragma once

#include "win/WinTypes.h"

// The XPM data must outlive the registration; registering an id again replaces its image.
void RegisterImageResource(UINT nID, const char* const* ppXpm);
// nullptr when no image has that id.
const char* const* FindImageResource(UINT nID);
