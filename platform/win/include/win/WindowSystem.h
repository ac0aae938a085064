// Starting the window system: the program's one GUI session, its style and its colours.
#pragma once

// Opens the display session for the program, with the look of the original desktop: the
// "Windows" style, light gray faces, white fields and black text. Then runs pfnMain inside it
// and returns its exit code; the session closes when pfnMain returns. The user's arguments are
// not the display's business: Qt is handed argv[0] alone, so none of its own options (-reverse,
// -platform ...) act. When no display can be opened, says so in one line on standard error,
// with how to start the program on a virtual display, and returns 1 without running pfnMain.
int RunWindowSystem(int& argc, char** argv, int (*pfnMain)());
