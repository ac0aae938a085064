// The mouse cursor's shape over the program's windows.
#pragma once

#include "win/WinTypes.h"

// Nested: the hourglass shows until as many ends as begins have been made.
void BeginWaitCursorShape();
void EndWaitCursorShape();
