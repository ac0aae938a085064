// Private to platform/win: the windows another process shows on the X display.
#pragma once

#include <cstdint>

// Asks every viewable top-level window of process nPid on the X display to close, as a window
// manager's close box does (WM_DELETE_WINDOW), so that the process ends the way its user ends
// it. FALSE when nothing was asked: no X display, or no such window of that process on it.
bool AskProcessWindowsToClose(std::int64_t nPid);
