// The program's connection to the desktop: the display, Qt's application object and the
// program's look (the classic style and colours). Everything that shows a window needs it.
#pragma once

#include "win/WinTypes.h"

// Opens the desktop for the program at lpszProgram. The user's command-line arguments are not
// Qt's business: Qt is handed the program's name alone, so none of its own options (-reverse,
// -platform ...) act. When no display can be opened, says so in one line on standard error,
// with how to start the program on a virtual display, and answers FALSE.
BOOL OpenDesktop(LPCSTR lpszProgram);
// Closes what OpenDesktop opened.
void CloseDesktop();
