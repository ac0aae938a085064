// Accelerator tables: keys that send commands. The application's message loop offers every
// key message to TranslateAccelerator before dispatching it; a key that matches an entry is
// used up there and turns into a WM_COMMAND for the window, with the command id in the low
// word of wParam, 1 (from an accelerator) in its high word, and lParam 0 (no control).
#pragma once

#include "win/WinTypes.h"

#include <span>

enum : BYTE {
    FVIRTKEY = 0x01,
    FNOINVERT = 0x02,
    FSHIFT = 0x04,
    FCONTROL = 0x08,
    FALT = 0x10,
};

// key is a virtual-key code: every table of this system is a virtual-key table.
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

struct ACCELTABLE {
    UINT nID;
    std::span<const ACCEL> entries;
};

using HACCEL = const ACCELTABLE*;

// The registered accelerator table with that id, or nullptr.
HACCEL LoadAccelerators(UINT nID);

// For WM_KEYDOWN and WM_SYSKEYDOWN: the first entry in table order whose key is the message's
// key and whose Shift, Ctrl and Alt flags are exactly the keys held down (GetKeyState) uses
// the key up and answers TRUE, whether or not its command is sent. FALSE for anything else.
BOOL TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg);

// Asked before a matching entry sends its command; FALSE sends nothing (the key stays used
// up). The frame installs one that brings the command's menu item up to date and refuses
// disabled items. Returns the filter it replaces; nullptr lets every command through.
using ACCELCOMMANDFILTER = BOOL (*)(HWND hWnd, UINT nCmd);
ACCELCOMMANDFILTER SetAcceleratorCommandFilter(ACCELCOMMANDFILTER pfnFilter);
