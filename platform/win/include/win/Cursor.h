// The mouse cursor's shape over the program's windows.
#pragma once

#include "win/WinTypes.h"

// Shapes nest: each begin shows its shape until its end, which brings back the one before.
// The hourglass.
void BeginWaitCursorShape();
// The cursor image resource with that id, its hot spot at the top left corner (an arrow's
// tip); the arrow when there is no such image.
void BeginCursorShape(UINT nIDCursor);
void EndCursorShape();
