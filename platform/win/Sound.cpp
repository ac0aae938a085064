#include "win/Sound.h"

#include "WindowHost.h"

#include <QApplication>

#include <canberra.h>

#include <memory>

namespace {

SOUNDRECORDER g_pfnRecorder = nullptr;

struct ContextCloser {
    void operator()(ca_context* pContext) const { ca_context_destroy(pContext); }
};

// One connection to the sound service for the whole run, opened at the first sound; nullptr
// when no service or device answers.
ca_context* SoundContext() {
    static const std::unique_ptr<ca_context, ContextCloser> s_pContext = [] {
        ca_context* pContext = nullptr;
        if (ca_context_create(&pContext) != CA_SUCCESS)
            return std::unique_ptr<ca_context, ContextCloser>();
        std::unique_ptr<ca_context, ContextCloser> pOwned(pContext);
        ca_context_change_props(pContext, CA_PROP_APPLICATION_NAME, "Twinscan", nullptr);
        // The desktop's sound service (PulseAudio, or PipeWire in its place), not a sound card
        // opened behind its back: where none runs, the bell rings instead.
        ca_context_set_driver(pContext, "pulse");
        if (ca_context_open(pContext) != CA_SUCCESS)
            pOwned.reset();
        return pOwned;
    }();
    return s_pContext.get();
}

void RingBell() {
    if (HostHasGui())
        QApplication::beep();
}

} // namespace

LPCSTR SoundEventName(UINT nType) {
    if (nType == 0xFFFFFFFF)
        return nullptr;
    switch (nType & MB_ICONMASK) {
    case MB_ICONASTERISK:
        return "dialog-information";
    case MB_ICONHAND:
        return "dialog-error";
    case MB_ICONEXCLAMATION:
        return "dialog-warning";
    case MB_ICONQUESTION:
        return "dialog-question";
    default:
        return nullptr;
    }
}

SOUNDRECORDER SetSoundRecorder(SOUNDRECORDER pfnRecorder) {
    const SOUNDRECORDER pfnOuter = g_pfnRecorder;
    g_pfnRecorder = pfnRecorder;
    return pfnOuter;
}

BOOL MessageBeep(UINT nType) {
    LPCSTR lpszEvent = SoundEventName(nType);
    if (g_pfnRecorder) {
        g_pfnRecorder(lpszEvent);
        return TRUE;
    }
    ca_context* pContext = lpszEvent ? SoundContext() : nullptr;
    if (!pContext || ca_context_play(pContext, 0, CA_PROP_EVENT_ID, lpszEvent, nullptr) < 0)
        RingBell();
    return TRUE;
}
