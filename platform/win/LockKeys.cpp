/*
 * Copies the X server's lock indicators into the keyboard record, leaving it unchanged where the
 * display cannot answer.
 */
#include "win/LockKeys.h"

#include "win/Keyboard.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace {

// Indicator names as X keyboard maps call them.
const struct {
    const char* m_pszIndicator;
    int m_nVirtKey;
} g_arrLockKeys[] = {
    {"Caps Lock", VK_CAPITAL},
    {"Num Lock", VK_NUMLOCK},
    {"Scroll Lock", VK_SCROLL},
};

Display* XDisplay() {
    auto* pApp = qGuiApp;
    if (!pApp)
        return nullptr;
    // Gives nullptr when Qt runs on a platform other than X11.
    auto* pX11 = pApp->nativeInterface<QNativeInterface::QX11Application>();
    return pX11 ? pX11->display() : nullptr;
}

} // namespace

void SyncLockKeysWithDisplay() {
    Display* pDisplay = XDisplay();
    if (!pDisplay)
        return;
    for (const auto& lockKey : g_arrLockKeys) {
        // True asks only for an existing atom, so an unknown name gives None.
        const Atom atom = XInternAtom(pDisplay, lockKey.m_pszIndicator, True);
        Bool bOn = False;
        if (atom == None || !XkbGetNamedIndicator(pDisplay, atom, nullptr, &bOn, nullptr, nullptr))
            continue;
        // SetKeyState overwrites both bits, so the down bit is read first and passed back.
        const bool bDown = (GetKeyState(lockKey.m_nVirtKey) & 0x8000) != 0;
        SetKeyState(lockKey.m_nVirtKey, bDown, bOn);
    }
}
