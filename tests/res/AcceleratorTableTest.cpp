// Twinscan's accelerator table 2 as the main frame's key translation uses it: which command
// each key sends, with exactly the modifiers held.
#include "afx/Wnd.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "win/Keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Filled by the sink's handler and read by the tests. Press empties it first, so after a call it
// holds just what that one key sent.
std::vector<UINT> g_arrCommands;

class CCommandSink : public CWnd {
    void OnAnyCommand(UINT nID) { g_arrCommands.push_back(nID); }
    DECLARE_MESSAGE_MAP()
};

// The range runs from 1 to 0xFFFF, so a wrong command is recorded as well and shows up in the
// comparison instead of getting lost.
BEGIN_MESSAGE_MAP(CCommandSink, CWnd)
ON_COMMAND_RANGE(1, 0xFFFF, OnAnyCommand)
END_MESSAGE_MAP()

enum EMods : int { NO_MODS = 0, SHIFT_KEY = 1, CTRL_KEY = 2, ALT_KEY = 4 };

struct CKeyCase {
    int nMods;
    int nKey;
    UINT nCommand; // 0: the key is not in the table
};

// Builds a label for failure messages. The key is given as its decimal code, so Ctrl with 'D'
// reads "Ctrl+68".
std::string Describe(const CKeyCase& key) {
    return std::string(key.nMods & SHIFT_KEY ? "Shift+" : "") +
           (key.nMods & CTRL_KEY ? "Ctrl+" : "") + (key.nMods & ALT_KEY ? "Alt+" : "") +
           std::to_string(key.nKey);
}

class AcceleratorTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The module has to be registered before LoadAccelerators, which looks the table up in it
        // by id.
        RegisterResourceModule(&ProgramResources());
        g_arrCommands.clear();
        ASSERT_TRUE(m_sink.CreateEx(nullptr, "frame", 0, 0, 0, 100, 100, nullptr, 0));
        m_hAccel = LoadAccelerators(IDR_MAINFRAME);
        ASSERT_NE(m_hAccel, nullptr);
    }
    void TearDown() override {
        m_sink.DestroyWindow();
        // Key state, command filter and resource module outlive the fixture object. Without these
        // resets a modifier or filter left by one test would change what the next one sees.
        SetModifiers(NO_MODS);
        SetAcceleratorCommandFilter(nullptr);
        RegisterResourceModule(nullptr);
    }
    // The key message carries no modifiers, so translation takes them from the key state set here.
    // All three are written each time, which also releases those held for the previous key.
    static void SetModifiers(int nMods) {
        SetKeyState(VK_SHIFT, (nMods & SHIFT_KEY) != 0, FALSE);
        SetKeyState(VK_CONTROL, (nMods & CTRL_KEY) != 0, FALSE);
        SetKeyState(VK_MENU, (nMods & ALT_KEY) != 0, FALSE);
    }
    // The commands the key sent, and whether translation used the key up.
    BOOL Press(const CKeyCase& key, UINT nMessage = WM_KEYDOWN) {
        SetModifiers(key.nMods);
        g_arrCommands.clear();
        MSG msg{m_sink.m_hWnd, nMessage, static_cast<WPARAM>(key.nKey), 1, 0, {0, 0}};
        return TranslateAccelerator(m_sink.m_hWnd, m_hAccel, &msg);
    }

    CCommandSink m_sink;
    HACCEL m_hAccel = nullptr;
};

// Turns an entry's flags into the EMods bits that Press expects. FVIRTKEY and FNOINVERT drop out,
// so entries compare by their modifiers alone.
int ModsOf(const ACCEL& accel) {
    return (accel.fVirt & FSHIFT ? SHIFT_KEY : 0) | (accel.fVirt & FCONTROL ? CTRL_KEY : 0) |
           (accel.fVirt & FALT ? ALT_KEY : 0);
}

// Where two entries share a key, the earlier one takes it: the later one never sends.
TEST_F(AcceleratorTableTest, EveryKeySendsItsFirstEntrysCommand) {
    const auto& entries = m_hAccel->entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ACCEL& accel = entries[i];
        EXPECT_EQ(accel.fVirt & (FVIRTKEY | FNOINVERT), FVIRTKEY | FNOINVERT) << accel.cmd;
        // Finds the first entry with the same key and modifiers, which is the entry itself unless
        // an earlier one has taken the key. The expected command is that entry's, not always
        // accel.cmd.
        const auto itFirst = std::find_if(entries.begin(), entries.end(), [&](const ACCEL& other) {
            return other.key == accel.key && ModsOf(other) == ModsOf(accel);
        });
        const CKeyCase key{ModsOf(accel), accel.key, itFirst->cmd};
        // Windows reports a key pressed with Alt as WM_SYSKEYDOWN and others as WM_KEYDOWN; the
        // table has to answer both.
        for (UINT nMessage : {UINT{WM_KEYDOWN}, UINT{WM_SYSKEYDOWN}}) {
            EXPECT_TRUE(Press(key, nMessage)) << Describe(key);
            // Comparing the whole vector also catches a command that is sent twice.
            EXPECT_EQ(g_arrCommands, std::vector<UINT>{key.nCommand}) << Describe(key);
        }
    }
    EXPECT_EQ(LoadAccelerators(IDR_MAINFRAME + 1), nullptr);
}

TEST_F(AcceleratorTableTest, OtherModifiersAndKeysMatchNothing) {
    // Modifiers have to match exactly: Ctrl+D is in the table, yet Shift+D must find nothing, and
    // an additional modifier is as wrong as a missing one.
    const CKeyCase rows[] = {
        {CTRL_KEY | SHIFT_KEY, 'C', 0},
        {NO_MODS, 'C', 0},
        {ALT_KEY, 'C', 0},
        {CTRL_KEY | ALT_KEY, 'S', 0},
        {SHIFT_KEY, 'D', 0},
        {CTRL_KEY, VK_F1, 0},
        {NO_MODS, VK_BACK, 0},
        {CTRL_KEY | ALT_KEY, VK_BACK, 0},
        {NO_MODS, VK_DELETE, 0},
        {NO_MODS, VK_INSERT, 0},
        {CTRL_KEY, 'A', 0},
        {SHIFT_KEY | ALT_KEY, VK_F6, 0},
    };
    for (const CKeyCase& row : rows) {
        EXPECT_FALSE(Press(row)) << Describe(row);
        EXPECT_TRUE(g_arrCommands.empty()) << Describe(row);
    }
    // Set by hand because this message does not go through Press. Ctrl is down, so the modifiers
    // cannot be what stops the translation of a released key.
    SetModifiers(CTRL_KEY);
    MSG msg{m_sink.m_hWnd, WM_KEYUP, 'C', 1, 0, {0, 0}};
    EXPECT_FALSE(TranslateAccelerator(m_sink.m_hWnd, m_hAccel, &msg)) << "only key presses";
}

TEST_F(AcceleratorTableTest, RefusedCommandStillUsesTheKeyUp) {
    // The filter turns down one command. Ctrl+D then sends nothing but still returns TRUE, so the
    // caller does not pass the key on as ordinary input; Ctrl+N shows that other commands get
    // through. The 0 in these cases is not read by Press.
    SetAcceleratorCommandFilter([](HWND, UINT nCmd) -> BOOL { return nCmd != ID_FILE_DRIVES; });
    EXPECT_TRUE(Press({CTRL_KEY, 'D', 0}));
    EXPECT_TRUE(g_arrCommands.empty());
    EXPECT_TRUE(Press({CTRL_KEY, 'N', 0}));
    EXPECT_EQ(g_arrCommands, std::vector<UINT>{ID_FILE_NEW});
}

} // namespace
