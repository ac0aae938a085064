// Private to platform/win: sending a message from inside Qt's event handling
// (win/MessageQueue.h lists which). InScreenEvent is TRUE while such a message is handled.
#pragma once

#include "win/WinTypes.h"

#include <vector>

// An exception that a handler lets escape ends the program here, before it reaches Qt.
LRESULT SendFromScreenEvent(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// A key's state as a key message brings it. GetKeyState answers as of the message being
// handled, as on the original platform: keys pressed while the program was busy reach it one
// message after another, each with the modifiers held with it, however many arrived together.
struct CKeyStateChange {
    int m_nVirtKey;
    BOOL m_bDown;
    BOOL m_bToggled;
};
// The state of a key as the input layer last posted it, which the next key message changes.
SHORT GetPostedKeyState(int nVirtKey);
// Posts a key message whose changes GetKeyState takes on once it is taken from the queue.
BOOL PostKeyStateMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                         std::vector<CKeyStateChange> arrChanges);
// For the queue: the changes of a key message taken from it.
void ApplyKeyStateChanges(const std::vector<CKeyStateChange>& arrChanges);
// Queues a message, with the key state it brings.
BOOL PostQueuedMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                       std::vector<CKeyStateChange> arrKeyChanges);
