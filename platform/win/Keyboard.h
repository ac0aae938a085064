// The keyboard state as the window system keeps it: which keys are down and which lock keys
// are toggled. The input layer reports every key change; GetKeyState answers from that record.
#pragma once

#include "win/WinTypes.h"

enum : int {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_NUMLOCK = 0x90,
    VK_SCROLL = 0x91,
};

// High bit set while the key is down; low bit set while a lock key is toggled on.
SHORT GetKeyState(int nVirtKey);
void SetKeyState(int nVirtKey, BOOL bDown, BOOL bToggled);

// The character a key press gives on the US layout with the current shift and caps-lock
// state, or 0 when the key gives none.
char CharFromVirtualKey(int nVirtKey);
