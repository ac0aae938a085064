/*
 * Checks which desktop event MessageBeep asks for, by installing Record as the sound recorder.
 * Record appends each event to g_arrHeard, which is cleared before each row, so a beep must ask
 * for exactly one event.
 */
#include "win/Sound.h"
#include "win/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_arrHeard;

// A null event is noted as "bell", since a std::string cannot be built from null.
void Record(LPCSTR lpszEvent) {
    g_arrHeard.emplace_back(lpszEvent ? lpszEvent : "bell");
}

TEST(SoundTest, EachIconTypeAsksForItsOwnDesktopEvent) {
    const struct {
        UINT m_nType;
        const char* m_pszEvent;
    } arrRows[] = {
        {MB_ICONASTERISK, "dialog-information"},
        {MB_ICONHAND, "dialog-error"},
        {MB_ICONEXCLAMATION, "dialog-warning"},
        {MB_ICONQUESTION, "dialog-question"},
        {MB_OK, "bell"},
        {0xFFFFFFFF, "bell"},
        {MB_ICONHAND | MB_YESNO, "dialog-error"},
    };
    const SOUNDRECORDER pfnOuter = SetSoundRecorder(Record);
    for (const auto& row : arrRows) {
        g_arrHeard.clear();
        EXPECT_TRUE(MessageBeep(row.m_nType));
        EXPECT_EQ(g_arrHeard, std::vector<std::string>{row.m_pszEvent}) << "type " << row.m_nType;
    }
    // Setting a recorder returns the one it replaces, so this both restores the outer recorder and
    // shows that Record was still installed.
    EXPECT_EQ(SetSoundRecorder(pfnOuter), Record);
}

} // namespace
