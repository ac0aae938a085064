/*
 * Holds one byte per virtual key, with a down bit and a toggle bit, and derives typed characters
 * from that record.
 */
#include "win/Keyboard.h"

#include <array>

namespace {

std::array<BYTE, 256> g_keyState{};

constexpr BYTE STATE_DOWN = 0x80;
constexpr BYTE STATE_TOGGLED = 0x01;

BOOL IsDown(int nVirtKey) {
    return (GetKeyState(nVirtKey) & 0x8000) != 0;
}

} // namespace

SHORT GetKeyState(int nVirtKey) {
    if (nVirtKey < 0 || nVirtKey > 255)
        return 0;
    BYTE state = g_keyState[static_cast<std::size_t>(nVirtKey)];
    // 0x8000 becomes the sign bit of a SHORT, so a key that is down also reads as negative.
    return static_cast<SHORT>(((state & STATE_DOWN) ? 0x8000 : 0) | (state & STATE_TOGGLED));
}

void SetKeyState(int nVirtKey, BOOL bDown, BOOL bToggled) {
    if (nVirtKey < 0 || nVirtKey > 255)
        return;
    g_keyState[static_cast<std::size_t>(nVirtKey)] =
        static_cast<BYTE>((bDown ? STATE_DOWN : 0) | (bToggled ? STATE_TOGGLED : 0));
}

char CharFromVirtualKey(int nVirtKey) {
    const BOOL bShift = IsDown(VK_SHIFT);
    // With Ctrl down no key gives a character, not even Return or Tab.
    if (IsDown(VK_CONTROL))
        return 0;
    if (nVirtKey >= 'A' && nVirtKey <= 'Z') {
        // Shift and caps lock cancel out: either alone gives 'A', both or neither give 'a'.
        const BOOL bUpper = bShift != ((GetKeyState(VK_CAPITAL) & 1) != 0);
        return static_cast<char>(bUpper ? nVirtKey : nVirtKey - 'A' + 'a');
    }
    // The string is indexed by digit, so Shift with '2' gives '@'. Caps lock has no effect here.
    if (nVirtKey >= '0' && nVirtKey <= '9')
        return bShift ? ")!@#$%^&*("[nVirtKey - '0'] : static_cast<char>(nVirtKey);
    switch (nVirtKey) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_BACK:
        return '\b';
    case VK_TAB:
        return '\t';
    case VK_ESCAPE:
        return '\x1B';
    default:
        return 0;
    }
}
