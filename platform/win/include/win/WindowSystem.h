// Starting the window system: the program's one GUI session, its style and its colours.
#pragma once

// Opens the display session for the program's arguments (which may take the display's own
// options out of them), with the look of the original desktop: the "Windows" style, light gray
// faces, white fields and black text. Then runs pfnMain inside it and returns its exit code;
// the session closes when pfnMain returns.
int RunWindowSystem(int& argc, char** argv, int (*pfnMain)());
