// Twinscan's accelerator table 2 as the main frame's key translation uses it: which command
// each key sends, with exactly the modifiers held.
#include "afx/Wnd.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "win/Keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<UINT> g_arrCommands;

class CCommandSink : public CWnd {
    void OnAnyCommand(UINT nID) { g_arrCommands.push_back(nID); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommandSink, CWnd)
ON_COMMAND_RANGE(1, 0xFFFF, OnAnyCommand)
END_MESSAGE_MAP()

enum EMods : int { NO_MODS = 0, SHIFT_KEY = 1, CTRL_KEY = 2, ALT_KEY = 4 };

struct CKeyCase {
    int nMods;
    int nKey;
    UINT nCommand; // 0: the key is not in the table
};

std::string Describe(const CKeyCase& key) {
    return std::string(key.nMods & SHIFT_KEY ? "Shift+" : "") +
           (key.nMods & CTRL_KEY ? "Ctrl+" : "") + (key.nMods & ALT_KEY ? "Alt+" : "") +
           std::to_string(key.nKey);
}

class AcceleratorTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterResourceModule(&ProgramResources());
        g_arrCommands.clear();
        ASSERT_TRUE(m_sink.CreateEx(nullptr, "frame", 0, 0, 0, 100, 100, nullptr, 0));
        m_hAccel = LoadAccelerators(IDR_MAINFRAME);
        ASSERT_NE(m_hAccel, nullptr);
    }
    void TearDown() override {
        m_sink.DestroyWindow();
        SetModifiers(NO_MODS);
        SetAcceleratorCommandFilter(nullptr);
        RegisterResourceModule(nullptr);
    }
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

TEST_F(AcceleratorTableTest, EveryKeySendsItsFirstEntrysCommand) {
    const CKeyCase rows[] = {
        {CTRL_KEY, 'C', ID_EDIT_COPY},         {CTRL_KEY, 'D', ID_FILE_DRIVES},
        {CTRL_KEY, 'E', ID_FILE_DELETE_FILES}, {CTRL_KEY, 'L', ID_FILE_SAVE_AS},
        {CTRL_KEY, 'N', ID_FILE_NEW},          {CTRL_KEY, 'O', ID_FILE_OPEN},
        {CTRL_KEY, 'P', ID_FILE_PRINT},        {CTRL_KEY, 'S', ID_FILE_SAVE},
        {CTRL_KEY, 'V', ID_EDIT_PASTE},        {ALT_KEY, VK_BACK, ID_EDIT_UNDO},
        {SHIFT_KEY, VK_DELETE, ID_EDIT_CUT},   {NO_MODS, VK_F1, ID_HELP},
        {SHIFT_KEY, VK_F1, ID_CONTEXT_HELP},   {NO_MODS, VK_F6, ID_NEXT_PANE},
        {SHIFT_KEY, VK_F6, ID_PREV_PANE},      {CTRL_KEY, VK_INSERT, ID_EDIT_COPY},
        {SHIFT_KEY, VK_INSERT, ID_EDIT_PASTE}, {CTRL_KEY, 'X', ID_EDIT_CUT},
        {CTRL_KEY, 'Z', ID_EDIT_UNDO},
    };
    for (const CKeyCase& row : rows) {
        for (UINT nMessage : {UINT{WM_KEYDOWN}, UINT{WM_SYSKEYDOWN}}) {
            EXPECT_TRUE(Press(row, nMessage)) << Describe(row);
            EXPECT_EQ(g_arrCommands, std::vector<UINT>{row.nCommand}) << Describe(row);
        }
    }
    EXPECT_EQ(ID_EDIT_COPY, 57634u);
    EXPECT_EQ(ID_FILE_SAVE, 57603u);
    EXPECT_EQ(ID_CONTEXT_HELP, 57668u);
}

TEST_F(AcceleratorTableTest, OtherModifiersAndKeysMatchNothing) {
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
    SetModifiers(CTRL_KEY);
    MSG msg{m_sink.m_hWnd, WM_KEYUP, 'C', 1, 0, {0, 0}};
    EXPECT_FALSE(TranslateAccelerator(m_sink.m_hWnd, m_hAccel, &msg)) << "only key presses";
}

TEST_F(AcceleratorTableTest, RefusedCommandStillUsesTheKeyUp) {
    SetAcceleratorCommandFilter([](HWND, UINT nCmd) -> BOOL { return nCmd != ID_FILE_DRIVES; });
    EXPECT_TRUE(Press({CTRL_KEY, 'D', 0}));
    EXPECT_TRUE(g_arrCommands.empty());
    EXPECT_TRUE(Press({CTRL_KEY, 'N', 0}));
    EXPECT_EQ(g_arrCommands, std::vector<UINT>{ID_FILE_NEW});
}

TEST_F(AcceleratorTableTest, TableHoldsTheSecondCtrlCAndCtrlSEntriesInStoredOrder) {
    const std::vector<UINT> expected = {ID_EDIT_COPY,    ID_FILE_CANCEL_SEARCH,
                                        ID_FILE_DRIVES,  ID_FILE_DELETE_FILES,
                                        ID_FILE_SAVE_AS, ID_FILE_NEW,
                                        ID_FILE_OPEN,    ID_FILE_PRINT,
                                        ID_FILE_SAVE,    ID_FILE_SEARCH,
                                        ID_EDIT_PASTE,   ID_EDIT_UNDO,
                                        ID_EDIT_CUT,     ID_HELP,
                                        ID_CONTEXT_HELP, ID_NEXT_PANE,
                                        ID_PREV_PANE,    ID_EDIT_COPY,
                                        ID_EDIT_PASTE,   ID_EDIT_CUT,
                                        ID_EDIT_UNDO};
    std::vector<UINT> actual;
    for (const ACCEL& accel : m_hAccel->entries) {
        actual.push_back(accel.cmd);
        EXPECT_EQ(accel.fVirt & (FVIRTKEY | FNOINVERT), FVIRTKEY | FNOINVERT) << accel.cmd;
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(LoadAccelerators(IDR_MAINFRAME + 1), nullptr);
}

} // namespace
