// The window system's help engine: shows a help file's topic for a context number, its index,
// or how to use help, in a help window of its own beside the program.
//
// The engine is Qt Assistant under its remote control. The first request for a help file
// starts one Assistant for it; later requests for the same file go to that one, for as long
// as its window is open. A help file is a Qt help collection whose topics carry identifiers:
// "0x" and the context number in five or more upper-case hex digits for HELP_CONTEXT
// (0x18001), "contents" for HELP_INDEX and "helponhelp" for HELP_HELPONHELP. Assistant keeps
// its cache under the user's data directory, never beside the help file. When Assistant
// refuses a help file (one that does not exist, say), its own message is shown in a box of
// the engine's: WinHelp has done its part and answered TRUE by then.
#pragma once

#include "win/WinTypes.h"

enum : UINT {
    HELP_CONTEXT = 0x0001,
    HELP_QUIT = 0x0002,
    HELP_INDEX = 0x0003,
    HELP_HELPONHELP = 0x0004,
};

// FALSE when the help engine could not be started for the request. HELP_QUIT closes the
// help window of that file, if one is open, as the user would close it, so that Assistant
// keeps its size and place for the next time; it waits a few seconds at most for that.
BOOL WinHelp(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, DWORD dwData);

// For tests: while a hook is set, WinHelp hands every request to it instead of the engine
// and returns its answer. Returns the hook it replaces.
using WINHELPHOOK = BOOL (*)(LPCSTR lpszHelp, UINT uCommand, DWORD dwData);
WINHELPHOOK SetWinHelpHook(WINHELPHOOK pfnHook);
