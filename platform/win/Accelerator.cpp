/*
 * Turns a key-down message into a WM_COMMAND sent to the window when the key and modifiers match a
 * table entry. One filter for the whole process may hold the command back.
 */
#include "win/Accelerator.h"

#include "win/Keyboard.h"
#include "win/ResourceModule.h"
#include "win/Window.h"

namespace {

ACCELCOMMANDFILTER g_pfnCommandFilter = nullptr;

BOOL IsDown(int nVirtKey) {
    return (GetKeyState(nVirtKey) & 0x8000) != 0;
}

// The match is exact: Ctrl+Shift+S does not fire an entry that has only FCONTROL.
BOOL ModifiersMatch(BYTE fVirt) {
    return IsDown(VK_SHIFT) == ((fVirt & FSHIFT) != 0) &&
           IsDown(VK_CONTROL) == ((fVirt & FCONTROL) != 0) &&
           IsDown(VK_MENU) == ((fVirt & FALT) != 0);
}

// A high word of 1 marks the source, so command 100 arrives as 0x10064.
constexpr WPARAM FROM_ACCELERATOR = WPARAM{1} << 16;

} // namespace

HACCEL LoadAccelerators(UINT nID) {
    return FindAcceleratorResource(nID);
}

BOOL TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg) {
    if (!hAccTable || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
        return FALSE;
    for (const ACCEL& accel : hAccTable->entries) {
        if (accel.key != lpMsg->wParam || !ModifiersMatch(accel.fVirt))
            continue;
        if (!g_pfnCommandFilter || g_pfnCommandFilter(hWnd, accel.cmd))
            SendMessage(hWnd, WM_COMMAND, FROM_ACCELERATOR | accel.cmd, 0);
        // A command the filter refused still counts as translated, and later entries are not
        // tried.
        return TRUE;
    }
    return FALSE;
}

ACCELCOMMANDFILTER SetAcceleratorCommandFilter(ACCELCOMMANDFILTER pfnFilter) {
    ACCELCOMMANDFILTER pfnPrevious = g_pfnCommandFilter;
    g_pfnCommandFilter = pfnFilter;
    return pfnPrevious;
}
