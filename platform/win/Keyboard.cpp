#include "win/Keyboard.h"

#include "ScreenEvent.h"

#include <array>
#include <utility>

namespace {

// As of the message being handled, and as the input layer last posted it.
std::array<BYTE, 256> g_keyState{};
std::array<BYTE, 256> g_keyStatePosted{};

constexpr BYTE STATE_DOWN = 0x80;
constexpr BYTE STATE_TOGGLED = 0x01;

BOOL IsDown(int nVirtKey) {
    return (GetKeyState(nVirtKey) & 0x8000) != 0;
}

SHORT StateOf(const std::array<BYTE, 256>& arrState, int nVirtKey) {
    if (nVirtKey < 0 || nVirtKey > 255)
        return 0;
    const BYTE state = arrState[static_cast<std::size_t>(nVirtKey)];
    return static_cast<SHORT>(((state & STATE_DOWN) ? 0x8000 : 0) | (state & STATE_TOGGLED));
}

void Set(std::array<BYTE, 256>& arrState, int nVirtKey, BOOL bDown, BOOL bToggled) {
    if (nVirtKey < 0 || nVirtKey > 255)
        return;
    arrState[static_cast<std::size_t>(nVirtKey)] =
        static_cast<BYTE>((bDown ? STATE_DOWN : 0) | (bToggled ? STATE_TOGGLED : 0));
}

} // namespace

SHORT GetKeyState(int nVirtKey) {
    return StateOf(g_keyState, nVirtKey);
}

SHORT GetPostedKeyState(int nVirtKey) {
    return StateOf(g_keyStatePosted, nVirtKey);
}

void SetKeyState(int nVirtKey, BOOL bDown, BOOL bToggled) {
    Set(g_keyState, nVirtKey, bDown, bToggled);
    Set(g_keyStatePosted, nVirtKey, bDown, bToggled);
}

BOOL PostKeyStateMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                         std::vector<CKeyStateChange> arrChanges) {
    for (const CKeyStateChange& change : arrChanges)
        Set(g_keyStatePosted, change.m_nVirtKey, change.m_bDown, change.m_bToggled);
    return PostQueuedMessage(hWnd, message, wParam, lParam, std::move(arrChanges));
}

void ApplyKeyStateChanges(const std::vector<CKeyStateChange>& arrChanges) {
    for (const CKeyStateChange& change : arrChanges)
        Set(g_keyState, change.m_nVirtKey, change.m_bDown, change.m_bToggled);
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
