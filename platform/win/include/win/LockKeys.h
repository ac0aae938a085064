// The lock keys' toggle states as the display server keeps them.
#pragma once

// Copies the Caps Lock, Num Lock and Scroll Lock toggles of the X display into the key state
// (GetKeyState's low bit); without an X display the recorded states stay as they are.
void SyncLockKeysWithDisplay();
