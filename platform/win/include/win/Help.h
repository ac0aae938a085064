// The window system's help engine: shows a help file's topic for a context number, its index,
// or how to use help.
#pragma once

#include "win/WinTypes.h"

enum : UINT {
    HELP_CONTEXT = 0x0001,
    HELP_QUIT = 0x0002,
    HELP_INDEX = 0x0003,
    HELP_HELPONHELP = 0x0004,
};

// FALSE when the help engine could not be started for the request.
BOOL WinHelp(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, DWORD dwData);
