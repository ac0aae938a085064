// The system's sounds. MessageBeep plays the desktop's event sound for an icon type through
// libcanberra (the freedesktop sound theme's names) where a sound service answers, and rings
// the display's bell where none does, so the user hears something either way.
#pragma once

#include "win/MessageBox.h"

// Sounds the event of an icon type (MB_ICONASTERISK, MB_ICONHAND ...), or the plain bell for
// 0xFFFFFFFF and MB_OK.
BOOL MessageBeep(UINT nType);

// The sound theme's event name MessageBeep asks for, or nullptr for the plain bell.
LPCSTR SoundEventName(UINT nType);

// Tests listen in: while a recorder is set, MessageBeep hands it the event name it would play
// (nullptr for the bell) instead of making a sound. Answers the recorder it replaces.
using SOUNDRECORDER = void (*)(LPCSTR lpszEvent);
SOUNDRECORDER SetSoundRecorder(SOUNDRECORDER pfnRecorder);
