// The window system's basic types and message numbers, as the program's code sees them.
#pragma once

#include "core/Types.h"

#include <cstdint>

// Declares the handle, geometry and message types that window code passes around, with helpers
// that pack two 16-bit values into one message parameter and take them apart again. HWND__ has no
// definition here, so code that sees only this much can hand a HWND on but not look inside it.
// Each half keeps just its low 16 bits on packing, so coordinates from -32768 to 32767 survive the
// round trip.
struct HWND__;
using HWND = HWND__*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using SHORT = std::int16_t;

using WNDPROC = LRESULT (*)(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

enum : UINT {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_PAINT = 0x000F,
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_GETTEXTLENGTH = 0x000E,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    WM_COMMAND = 0x0111,
    WM_LBUTTONDOWN = 0x0201,
    // Window classes number their own messages upwards from here, as the toolbar's TB_ messages
    // do.
    WM_USER = 0x0400,
};

enum : UINT { PM_NOREMOVE = 0x0000, PM_REMOVE = 0x0001 };

inline WORD LOWORD(DWORD dw) {
    return static_cast<WORD>(dw & 0xFFFF);
}
inline WORD HIWORD(DWORD dw) {
    return static_cast<WORD>((dw >> 16) & 0xFFFF);
}
// The masks keep a negative low half out of the high one: (-1, 5) packs to 0x0005FFFF.
inline LPARAM MAKELPARAM(int nLow, int nHigh) {
    return static_cast<LPARAM>((static_cast<DWORD>(nLow) & 0xFFFF) |
                               ((static_cast<DWORD>(nHigh) & 0xFFFF) << 16));
}
inline WPARAM MAKEWPARAM(int nLow, int nHigh) {
    return static_cast<WPARAM>(MAKELPARAM(nLow, nHigh));
}
// The cast to SHORT restores the sign that LOWORD drops, so 0xFFFF comes back as -1.
inline int GET_X_LPARAM(LPARAM lParam) {
    return static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
}
inline int GET_Y_LPARAM(LPARAM lParam) {
    return static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
}
