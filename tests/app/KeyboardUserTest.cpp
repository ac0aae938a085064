// The main window as a keyboard user meets it: real keys typed into its top-level widget, its
// real Qt menus and its dialogs, with help requests recorded instead of starting the engine.
#include "support/MainWindowFixture.h"

#include "afx/AfxRes.h"
#include "afx/View.h"
#include "dos/DriveTable.h"
#include "res/Resource.h"
#include "support/ModalDriver.h"
#include "win/Help.h"
#include "win/Keyboard.h"
#include "win/WindowDisplay.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<DWORD> g_arrContexts;

BOOL RecordContext(LPCSTR, UINT uCommand, DWORD dwData) {
    if (uCommand == HELP_CONTEXT)
        g_arrContexts.push_back(dwData);
    return TRUE;
}

class KeyboardUserTest : public CMainWindowFixture {
protected:
    void SetUp() override {
        m_pfnOldHook = SetWinHelpHook(RecordContext);
        g_arrContexts.clear();
        CMainWindowFixture::SetUp();
        ShowWindow(m_pFrame->GetSafeHwnd(), SW_SHOW);
        Window()->activateWindow();
        Pump();
    }
    void TearDown() override {
        CMainWindowFixture::TearDown();
        SetWinHelpHook(m_pfnOldHook);
    }
    QWidget* Window() const { return HostWindowWidget(m_pFrame->GetSafeHwnd()); }
    QWidget* List() const { return HostClientWidget(m_pFrame->GetActiveView()->GetSafeHwnd()); }
    // A window of another program takes the activation, as the help engine's does, and a
    // click on the list brings the main window back.
    void AnotherWindowComesAndGoes() {
        QWidget other;
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }));
        Window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == Window(); }));
        ClickAt(List(), QPoint(5, 5));
        Pump();
    }
    // A key with a modifier, the program taking it while the modifier is held, as it does
    // under a hand that presses and releases at a human pace.
    void Chord(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* pTarget = QApplication::focusWidget();
        ASSERT_NE(pTarget, nullptr) << "no widget has the focus";
        QTest::keyPress(pTarget, key, modifiers);
        Pump();
        QTest::keyRelease(pTarget, key, modifiers);
        Pump();
    }
    // Ctrl+D opens Select Drives, which Escape closes again.
    bool CtrlDOpensSelectDrives() {
        return SelectDrivesOpensAfter([this] { Chord(Qt::Key_D, Qt::ControlModifier); });
    }
    // What fnType types opens Select Drives, which Escape closes again.
    bool SelectDrivesOpensAfter(const std::function<void()>& fnType) {
        bool bOpened = false;
        CModalDriver drives({WhenDialogActive([&bOpened] {
            bOpened = QApplication::activeWindow()->accessibleName() == "Select Drives";
            TypeKey(Qt::Key_Escape);
        })});
        fnType();
        return bOpened && drives.StepsDone() && !drives.WatchdogFired();
    }

    WINHELPHOOK m_pfnOldHook = nullptr;
};

TEST_F(KeyboardUserTest, AMenuOpenedFromTheKeyboardSelectsItsFirstItem) {
    const struct {
        Qt::Key m_key;
        const char* m_pszPrompt;
        DWORD m_dwContext;
    } arrRows[] = {
        {Qt::Key_F, "Display dialog box to select drive(s) to search",
         HID_BASE_COMMAND + ID_FILE_DRIVES},
        {Qt::Key_V, "Show or hide the toolbar", HID_BASE_COMMAND + ID_VIEW_TOOLBAR},
    };
    for (const auto& row : arrRows) {
        SCOPED_TRACE(row.m_pszPrompt);
        g_arrContexts.clear();
        TypeKey(row.m_key, Qt::AltModifier);
        Pump();
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "Alt opened the menu";
        EXPECT_STREQ(Pane(0), row.m_pszPrompt);
        TypeKey(Qt::Key_F1);
        Pump();
        EXPECT_EQ(g_arrContexts, std::vector<DWORD>{row.m_dwContext}) << "help on the item";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "help closed the menu";
    }
}

TEST_F(KeyboardUserTest, AfterF1InAMenuOpenedFromTheKeyboardTheKeysReachTheWindowAgain) {
    const struct {
        const char* m_pszName;
        Qt::Key m_keyMenu;
        bool m_bDown;
    } arrRows[] = {
        {"Alt+V, Down, F1", Qt::Key_V, true},
        {"Alt+F, F1", Qt::Key_F, false},
    };
    for (const auto& row : arrRows) {
        SCOPED_TRACE(row.m_pszName);
        TypeKey(row.m_keyMenu, Qt::AltModifier);
        if (row.m_bDown)
            TypeKey(Qt::Key_Down);
        TypeKey(Qt::Key_F1);
        Pump();
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << "help closed the menu";
        AnotherWindowComesAndGoes();
        EXPECT_EQ(QApplication::focusWidget(), List());
        EXPECT_STREQ(Pane(0), "For Help, press F1") << "menu mode has ended";
        EXPECT_TRUE(CtrlDOpensSelectDrives());
    }
}

// Alt alone selects the menu bar and gives it the keys; a click on the list ends that, as it
// ends an open menu, and the keys reach the window.
TEST_F(KeyboardUserTest, AClickAfterAltAloneGivesTheKeysBackToTheList) {
    ChooseDriveOfTwins(40);
    SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_SEARCH, 0);
    Pump();
    ASSERT_EQ(m_pDoc->m_listDuplicates.GetCount(), 80);
    const HWND hWndView = m_pFrame->GetActiveView()->GetSafeHwnd();
    const auto AltAloneAndAClick = [&] {
        TypeKey(Qt::Key_Alt);
        Pump();
        ASSERT_NE(QApplication::focusWidget(), List()) << "Alt alone took the keys to the bar";
        EXPECT_STREQ(Pane(0), "") << "the bar's first title is selected";
        ClickAt(List(), QPoint(5, 5));
        Pump();
        EXPECT_EQ(QApplication::focusWidget(), List());
        EXPECT_STREQ(Pane(0), "For Help, press F1") << "menu mode has ended";
    };
    AltAloneAndAClick();
    EXPECT_TRUE(CtrlDOpensSelectDrives());
    AltAloneAndAClick();
    Chord(Qt::Key_End, Qt::NoModifier);
    const int nEnd = GetScrollPos(hWndView, SB_VERT);
    EXPECT_GT(nEnd, 0) << "End went to the end of the list";
    Chord(Qt::Key_Home, Qt::NoModifier);
    AltAloneAndAClick();
    Chord(Qt::Key_PageDown, Qt::NoModifier);
    EXPECT_GT(GetScrollPos(hWndView, SB_VERT), 0) << "PgDn scrolled a page";
    EXPECT_LT(GetScrollPos(hWndView, SB_VERT), nEnd);
    AltAloneAndAClick();
    g_arrContexts.clear();
    Chord(Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(g_arrContexts, std::vector<DWORD>{HID_BASE_RESOURCE + IDR_MAINFRAME});
}

// Keys typed while the program was busy (a drive kept it waiting, or the machine did) reach it
// all at once: each still comes with the modifiers that were held when it was pressed.
TEST_F(KeyboardUserTest, AChordTypedWhileTheProgramWasBusyStillActs) {
    EXPECT_TRUE(SelectDrivesOpensAfter([this] {
        QWidget* pTarget = QApplication::focusWidget();
        ASSERT_NE(pTarget, nullptr) << "no widget has the focus";
        QTest::keyPress(pTarget, Qt::Key_Control);
        QTest::keyPress(pTarget, Qt::Key_D, Qt::ControlModifier);
        QTest::keyRelease(pTarget, Qt::Key_D, Qt::ControlModifier);
        QTest::keyRelease(pTarget, Qt::Key_Control, Qt::ControlModifier);
        Pump();
    }));
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0) << "Ctrl was let go last";
}

TEST_F(KeyboardUserTest, ALetterAlonePressesTheDeleteFileButtonItIsTheMnemonicOf) {
    m_tree.MakeFile("c/A/X.TXT", 1);
    m_tree.MakeFile("c/B/X.TXT", 1);
    DosSetDriveTable(("c=" + m_tree.Path("c")).c_str());
    m_pDoc->m_strDrives = "c\n";
    m_pDoc->m_bDrivesSelected = TRUE;
    SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_SEARCH, 0);
    Pump();
    ASSERT_EQ(Listed().size(), 2u) << "the search ran";
    ClickAt(List(), QPoint(5, 1));
    Pump();
    ASSERT_EQ(m_pDoc->m_nHighlighted, 1) << "the click highlighted the first entry";
    const struct {
        const char* m_pszName;
        Qt::Key m_key;
        int m_nFilesLeft;
    } arrAnswers[] = {{"n", Qt::Key_N, 2}, {"c", Qt::Key_C, 2}, {"y", Qt::Key_Y, 1}};
    for (const auto& answer : arrAnswers) {
        SCOPED_TRACE(answer.m_pszName);
        bool bAsked = false;
        CModalDriver dialog({WhenDialogActive([&] {
            bAsked = QApplication::activeWindow()->accessibleName() == "Delete File";
            TypeKey(answer.m_key);
        })});
        Chord(Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(bAsked) << "Ctrl+E asked about the highlighted file";
        EXPECT_TRUE(dialog.StepsDone());
        EXPECT_FALSE(dialog.WatchdogFired()) << "the letter answered the dialog";
        int nFilesLeft = 0;
        for (const char* pszPath : {"c/A/X.TXT", "c/B/X.TXT"})
            nFilesLeft += access(m_tree.Path(pszPath).c_str(), F_OK) == 0 ? 1 : 0;
        EXPECT_EQ(nFilesLeft, answer.m_nFilesLeft);
    }
    DosReloadDriveTable();
}

} // namespace
