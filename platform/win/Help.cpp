#include "win/Help.h"

// This system has no help engine yet: every request reports that none could be started, so
// the caller tells the user instead of pretending that help appeared.
BOOL WinHelp(HWND, LPCSTR, UINT, DWORD) {
    return FALSE;
}
