// Private to platform/win: sending a message from inside Qt's event handling
// (win/MessageQueue.h lists which). InScreenEvent is TRUE while such a message is handled.
#pragma once

#include "win/WinTypes.h"

// An exception that a handler lets escape ends the program here, before it reaches Qt.
LRESULT SendFromScreenEvent(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
