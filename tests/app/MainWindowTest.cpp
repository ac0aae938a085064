#include "support/MainWindowFixture.h"

#include "afx/Dc.h"
#include "dos/DriveTable.h"
#include "engine/FileInfo.h"
#include "win/RecordingDevice.h"

#include "afx/CmdUI.h"
#include "doc/TwinlyDoc.h"
#include "frame/MainFrame.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "support/CommaLocale.h"
#include "support/ModalDriver.h"
#include "support/TempTree.h"
#include "view/TwinlyView.h"
#include "win/Help.h"
#include "win/Keyboard.h"
#include "win/Menu.h"
#include "win/MessageQueue.h"
#include "win/WindowDisplay.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using MainWindowTest = CMainWindowFixture;

TEST_F(MainWindowTest, StartsWithTheCaptionAnEmptyListAndTheIdleMessage) {
    EXPECT_STREQ(Caption(), "Twinscan 2.0 - RARUDUR.EXE");
    EXPECT_STREQ(Pane(0), "For Help, press F1");
    EXPECT_TRUE(m_pDoc->m_listDuplicates.IsEmpty());
    EXPECT_STREQ(m_app.m_strProfileName, "twinscan.INI");
    EXPECT_STREQ(m_app.m_strHelpFilePath, "/opt/util/twinscan.HLP");
    EXPECT_STREQ(m_app.m_strAppName, "Twinscan");
}

TEST_F(MainWindowTest, EnablingRulesFollowTheDocument) {
    const UINT arrListCommands[] = {ID_FILE_SEARCH, ID_FILE_CANCEL_SEARCH, ID_FILE_DELETE_FILES,
                                    ID_FILE_SAVE_AS, ID_FILE_PRINT};
    // With no drives chosen, no search running, nothing highlighted and an empty list, each of
    // these commands lacks its condition.
    for (UINT nID : arrListCommands) {
        EXPECT_FALSE(ButtonEnabled(nID)) << nID;
        EXPECT_FALSE(MenuItemEnabled(nID)) << nID;
    }
    EXPECT_TRUE(ButtonEnabled(ID_APP_ABOUT));
    EXPECT_TRUE(MenuItemEnabled(ID_APP_EXIT));
    EXPECT_TRUE(MenuItemEnabled(ID_VIEW_TOOLBAR));

    // Choosing drives: the menu knows at once, the toolbar at the next idle moment.
    m_pDoc->m_bDrivesSelected = TRUE;
    EXPECT_TRUE(MenuItemEnabled(ID_FILE_SEARCH));
    // Has to be read before OnIdle below; afterwards the delay between menu and toolbar could no
    // longer be seen.
    EXPECT_FALSE(ButtonEnabled(ID_FILE_SEARCH));
    m_app.OnIdle(0);
    EXPECT_TRUE(ButtonEnabled(ID_FILE_SEARCH));

    // The drives are still selected here, so it is the running search alone that turns Search off
    // and Cancel on.
    m_pDoc->m_bSearching = TRUE;
    m_app.OnIdle(0);
    EXPECT_FALSE(ButtonEnabled(ID_FILE_SEARCH));
    EXPECT_TRUE(ButtonEnabled(ID_FILE_CANCEL_SEARCH));

    m_pDoc->m_nHighlighted = 1;
    m_app.OnIdle(0);
    EXPECT_TRUE(ButtonEnabled(ID_FILE_DELETE_FILES)) << "searching or not";

    // After a search: the list decides Save File List and Print File List.
    m_pDoc->m_bSearching = FALSE;
    m_app.OnIdle(0);
    EXPECT_FALSE(ButtonEnabled(ID_FILE_SAVE_AS)) << "a search that found no duplicates";
    // The list stores only a pointer to this local record, so the entry must be out of the list
    // again before the test returns.
    CFileInfo record("A.TXT", 0, 0, 0, "c:\\", 0);
    m_pDoc->m_listDuplicates.AddTail(&record);
    m_app.OnIdle(0);
    EXPECT_TRUE(ButtonEnabled(ID_FILE_SAVE_AS));
    EXPECT_TRUE(ButtonEnabled(ID_FILE_PRINT));
    EXPECT_TRUE(MenuItemEnabled(ID_FILE_PRINT));
    m_pDoc->m_listDuplicates.RemoveAll();
}

TEST_F(MainWindowTest, MessagePaneFollowsTheMenuAndKeepsTheProgramsTexts) {
    const HWND hWnd = m_pFrame->GetSafeHwnd();
    m_pFrame->m_wndStatusBar.SetPaneText(0, "12 file names found, 4 duplicated files");
    Pump();
    EXPECT_STREQ(Pane(0), "12 file names found, 4 duplicated files") << "kept through idle time";

    // The high word of wParam carries the menu flags; MF_POPUP marks the selected item as a
    // submenu title, which has no command ID and so no prompt.
    SendMessage(hWnd, WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP), 0);
    PostMessage(hWnd, WM_ENTERIDLE, MSGF_MENU, 0);
    Pump();
    EXPECT_STREQ(Pane(0), "") << "a menu title empties the pane";

    // The selection is only noted at this point. The prompt reaches the pane with the WM_ENTERIDLE
    // posted below, which is why the pane is checked once before and once after it.
    SendMessage(hWnd, WM_MENUSELECT, MAKEWPARAM(ID_FILE_DRIVES, 0), 0);
    EXPECT_STREQ(Pane(0), "") << "shown once the menu is idle";
    PostMessage(hWnd, WM_ENTERIDLE, MSGF_MENU, 0);
    Pump();
    EXPECT_STREQ(Pane(0), "Display dialog box to select drive(s) to search");

    // Flags of 0xFFFF together with a null menu handle are how Windows reports that the menu was
    // closed; no idle message is needed for the pane to change back.
    SendMessage(hWnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_STREQ(Pane(0), "For Help, press F1") << "at once when the menu closes";
}

TEST_F(MainWindowTest, HeldToolbarButtonShowsItsPromptAndSendsOnlyWhenReleasedOnIt) {
    m_pDoc->m_bDrivesSelected = TRUE;
    // Without this idle pass the button would still be disabled and would ignore the mouse.
    m_app.OnIdle(0);
    QToolButton* pSearch = ToolButton("Search...");
    ASSERT_NE(pSearch, nullptr);
    EXPECT_EQ(pSearch->accessibleDescription(),
              "Begin search for duplicate filenames on selected drives");

    QTest::mousePress(pSearch, Qt::LeftButton);
    EXPECT_STREQ(Pane(0), "Begin search for duplicate filenames on selected drives");
    // The position is relative to the button's top left corner, so (-50, -50) lies outside it and
    // the press counts as abandoned.
    QTest::mouseRelease(pSearch, Qt::LeftButton, {}, QPoint(-50, -50));
    EXPECT_STREQ(Pane(0), "For Help, press F1");
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_NOREMOVE))
        << "released off the button, nothing is sent";

    QTest::mouseClick(pSearch, Qt::LeftButton);
    // A click posts the command instead of running it. Taking the message out with PM_REMOVE lets
    // the test look at it and also keeps the search from starting.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(static_cast<DWORD>(msg.wParam)), ID_FILE_SEARCH);
}

TEST_F(MainWindowTest, ViewTogglesHideTheBarsAndGiveTheViewTheirSpace) {
    const HWND hWndView = m_pFrame->GetActiveView()->GetSafeHwnd();
    ShowWindow(m_pFrame->GetSafeHwnd(), SW_SHOW);
    Pump();
    // Measured while the toolbar is still visible, as the reference for both toggles.
    RECT rcBefore{};
    GetWindowRect(hWndView, &rcBefore);
    PostMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    Pump();
    EXPECT_FALSE(m_pFrame->m_wndToolBar.IsVisible());
    HMENU hViewMenu = FindMenuOfCommand(GetMenu(m_pFrame->GetSafeHwnd()), ID_VIEW_TOOLBAR);
    // The check mark is brought up to date by this call, so it has to come before GetMenuState.
    m_pFrame->UpdateMenuItems(hViewMenu);
    EXPECT_FALSE(GetMenuState(hViewMenu, ID_VIEW_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED);
    RECT rcAfter{};
    GetWindowRect(hWndView, &rcAfter);
    // The top edge moves up to 0 while the bottom edge stays, so the view grows by the bar's
    // height and does not merely shift.
    EXPECT_EQ(rcAfter.top, 0);
    EXPECT_EQ(rcAfter.bottom, rcBefore.bottom);

    PostMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    Pump();
    EXPECT_TRUE(m_pFrame->m_wndToolBar.IsVisible());
    m_pFrame->UpdateMenuItems(hViewMenu);
    EXPECT_TRUE(GetMenuState(hViewMenu, ID_VIEW_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED);
    GetWindowRect(hWndView, &rcAfter);
    EXPECT_EQ(rcAfter.top, rcBefore.top);
}

TEST_F(MainWindowTest, PressingADisabledButtonChangesNothing) {
    QToolButton* pSearch = ToolButton("Search...");
    ASSERT_NE(pSearch, nullptr);
    ASSERT_FALSE(pSearch->isEnabled()) << "no drives are chosen yet";
    // A press that was handled would replace this marker with the button's prompt.
    m_pFrame->m_wndStatusBar.SetPaneText(0, "kept");
    QTest::mouseClick(pSearch, Qt::LeftButton);
    EXPECT_STREQ(Pane(0), "kept");
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
}

TEST_F(MainWindowTest, FileNewStartsTheSameDocumentAfreshAndExitCloses) {
    // Title and size are given values that differ from those of a new document, so that the reset
    // by File New can be seen.
    m_pDoc->SetTitle("DUPS.TXT");
    m_pDoc->m_sizeDoc = CSize(0, 480);
    Pump();
    EXPECT_STREQ(Caption(), "Twinscan 2.0 - DUPS.TXT");
    // The accelerator for 'N' needs Ctrl down when the message is translated, which happens inside
    // Pump. The key is therefore released only after Pump, and it must be released so that later
    // key messages are not taken for Ctrl combinations.
    SetKeyState(VK_CONTROL, TRUE, FALSE);
    PostMessage(m_pFrame->GetSafeHwnd(), WM_KEYDOWN, 'N', 0);
    Pump();
    SetKeyState(VK_CONTROL, FALSE, FALSE);
    // The document object is reused, not replaced, so pointers to it such as m_pDoc stay valid
    // across File New.
    EXPECT_EQ(static_cast<CTwinlyDoc*>(m_pFrame->GetActiveDocument()), m_pDoc) << "the same one";
    EXPECT_STREQ(Caption(), "Twinscan 2.0 - RARUDUR.EXE");
    EXPECT_EQ(m_pDoc->m_sizeDoc, CSize(0, 0));

    PostMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_APP_EXIT, 0);
    MSG msg;
    bool bQuit = false;
    // The queue is emptied by hand because the test has to see WM_QUIT itself. PeekMessage reports
    // that message like another one, so the loop ends when the queue is empty and not at the quit.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        bQuit = bQuit || msg.message == WM_QUIT;
        DispatchMessage(&msg);
    }
    EXPECT_TRUE(bQuit) << "closing the main window ends the message loop";
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
}

TEST_F(MainWindowTest, ProfileIsWrittenOnlyWhenThereIsSomethingToWrite) {
    const std::string strProfile = m_tree.Path("windows/twinscan.INI");
    m_app.ExitInstance();
    EXPECT_NE(access(strProfile.c_str(), F_OK), 0) << "no profile made for nothing";

    // Adding a, b and a again gives the lists [a], then [b, a], then [a, b]: a path already
    // present moves to the front and is not entered twice, which leaves the third slot empty.
    m_app.AddToRecentFileList("/home/u/a.lst");
    m_app.AddToRecentFileList("/home/u/b.lst");
    m_app.AddToRecentFileList("/home/u/a.lst");
    // Saves the list to the profile and reads it back, so the order checked below is the one that
    // survives a restart.
    m_app.ExitInstance();
    m_app.LoadStdProfileSettings();
    EXPECT_STREQ(m_app.GetRecentFile(0), "/home/u/a.lst");
    EXPECT_STREQ(m_app.GetRecentFile(1), "/home/u/b.lst");
    EXPECT_STREQ(m_app.GetRecentFile(2), "");
    EXPECT_EQ(m_app.m_nNumPreviewPages, 0);
}

TEST_F(MainWindowTest, AboutBoxAndHelpRunModallyOverTheWindow) {
    ShowWindow(m_pFrame->GetSafeHwnd(), SW_SHOW);
    Pump();
    QString strAboutText;
    // The first step collects the text of the visible labels, the second closes the box. Both run
    // inside the dialog's own loop, while SendMessage below is still waiting.
    CModalDriver about({[&] {
                            for (QWidget* pWidget : QApplication::allWidgets()) {
                                auto* pLabel = qobject_cast<QLabel*>(pWidget);
                                if (pLabel && pLabel->isVisible())
                                    strAboutText += pLabel->text() + "|";
                            }
                        },
                        [] { PressKey(Qt::Key_Escape); }});
    SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_APP_ABOUT, 0);
    EXPECT_TRUE(about.StepsDone());
    EXPECT_FALSE(about.WatchdogFired());
    EXPECT_TRUE(strAboutText.contains("RARUDUR Version 2.0")) << strAboutText.toStdString();

    // A help engine that cannot be started.
    const WINHELPHOOK pfnOldHook = SetWinHelpHook([](LPCSTR, UINT, DWORD) { return FALSE; });
    QString strMessage;
    CModalDriver help({[&] {
                           // Only the label with exactly the expected text is taken, because
                           // labels of other visible windows turn up in the same enumeration.
                           for (QWidget* pWidget : QApplication::allWidgets()) {
                               auto* pLabel = qobject_cast<QLabel*>(pWidget);
                               if (pLabel && pLabel->isVisible() &&
                                   pLabel->text() == "Failed to launch help.")
                                   strMessage = pLabel->text();
                           }
                       },
                       [] { ClickButton("OK"); }});
    // The message is built by hand and passed straight to PreTranslateMessage, whose result tells
    // whether the key was consumed as an accelerator.
    MSG msg{m_pFrame->GetSafeHwnd(), WM_KEYDOWN, VK_F1, 0, 0, POINT{0, 0}};
    EXPECT_TRUE(m_app.PreTranslateMessage(&msg)) << "F1 is an accelerator";
    EXPECT_TRUE(help.StepsDone());
    EXPECT_EQ(strMessage, "Failed to launch help.");
    SetWinHelpHook(pfnOldHook);
}

// A search over a real tree, then Delete Files answered Yes, No, Yes.
TEST_F(MainWindowTest, SearchFindsTheTwinsAndDeleteFilesAsksForEach) {
    // X.TXT lies in three directories and Y.TXT in one. That makes two distinct names, three files
    // that share a name, and Y.TXT as the file that must stay out of the list.
    for (const char* pszPath : {"tree/A/X.TXT", "tree/B/X.TXT", "tree/C/X.TXT", "tree/C/Y.TXT"})
        m_tree.MakeFile(pszPath, 100);
    // Maps the DOS drive c to the temporary directory, so tree/B/X.TXT is known to the program as
    // a file in c:\b\.
    DosSetDriveTable(("c=" + m_tree.Path("tree")).c_str());
    ShowWindow(m_pFrame->GetSafeHwnd(), SW_SHOW);
    Pump();
    m_pDoc->m_strDrives = "c\n";
    m_pDoc->m_bDrivesSelected = TRUE;
    SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_SEARCH, 0);
    EXPECT_STREQ(Pane(0), "2 file names found, 3 duplicated files");
    ASSERT_EQ(m_pDoc->m_listDuplicates.GetCount(), 3);

    for (POSITION pos = m_pDoc->m_listDuplicates.GetHeadPosition(); pos;)
        static_cast<CFileInfo*>(m_pDoc->m_listDuplicates.GetNext(pos))->m_bHighlighted = 0xFF;
    // The flags on the records and this count are separate data; setting the flags by hand means
    // setting the count to match.
    m_pDoc->m_nHighlighted = 3;
    // The answers are used in list order: Yes for the copy in C, No for the one in B, Yes for the
    // one in A.
    CModalDriver driver(
        {[] { ClickButton("&Yes"); }, [] { ClickButton("&No"); }, [] { ClickButton("&Yes"); }});
    SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_DELETE_FILES, 0);
    EXPECT_TRUE(driver.StepsDone());
    EXPECT_FALSE(driver.WatchdogFired());
    // The list holds the walk's order: the last directory found first.
    EXPECT_NE(access(m_tree.Path("tree/C/X.TXT").c_str(), F_OK), 0);
    EXPECT_EQ(access(m_tree.Path("tree/B/X.TXT").c_str(), F_OK), 0) << "answered No";
    EXPECT_NE(access(m_tree.Path("tree/A/X.TXT").c_str(), F_OK), 0);
    EXPECT_EQ(access(m_tree.Path("tree/C/Y.TXT").c_str(), F_OK), 0) << "never highlighted";
    ASSERT_EQ(m_pDoc->m_listDuplicates.GetCount(), 1);
    const auto* pKept = static_cast<const CFileInfo*>(m_pDoc->m_listDuplicates.GetHead());
    EXPECT_STREQ(pKept->m_strPath, "c:\\b\\");
    EXPECT_STREQ(pKept->m_strName, "x.txt") << "lower-cased when it was asked about";
    // Answering No leaves the file both listed and highlighted, so the count falls from 3 to 1 and
    // not to 0.
    EXPECT_EQ(m_pDoc->m_nHighlighted, 1);
}

// Screen readers read the list view's visible lines from its accessible text.
TEST_F(MainWindowTest, ListViewReportsItsVisibleLinesToAccessibilityTools) {
    // The date is in packed DOS form: years since 1980 from bit 9, month from bit 5, day below.
    // 14, 5 and 17 thus give 1994.05.17. The size of 1536 bytes divided by 1024 is shown as
    // 1.500KB.
    CFileInfo first("readme.txt", 0, WORD(14 << 9 | 5 << 5 | 17), 1536, "C:\\DOS\\", 0);
    CFileInfo second("README.TXT", 0, WORD(14 << 9 | 5 << 5 | 17), 0, "d:\\", 0xFF);
    m_pDoc->m_listDuplicates.AddTail(&first);
    m_pDoc->m_listDuplicates.AddTail(&second);
    ShowWindow(m_pFrame->GetSafeHwnd(), SW_SHOW);
    CTwinlyView* pView = static_cast<CTwinlyView*>(m_pFrame->GetActiveView());
    InvalidateRect(pView->GetSafeHwnd(), nullptr, TRUE);
    // Paints at once instead of waiting for the message loop, so the view has drawn both records
    // before its text is read.
    UpdateWindow(pView->GetSafeHwnd());
    QWidget* pClient = nullptr;
    for (QWidget* pWidget : QApplication::allWidgets()) {
        // A widget may have no accessible interface, hence the null check. The client area is
        // recognised by its role and by the first listed name, which the view shows in upper case
        // although the record holds it in lower case.
        QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pWidget);
        if (pAccessible && pAccessible->role() == QAccessible::Client &&
            pAccessible->text(QAccessible::Name).startsWith("README.TXT"))
            pClient = pWidget;
    }
    ASSERT_NE(pClient, nullptr) << "no accessible client area reads the list";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(pClient)->text(QAccessible::Name),
              "README.TXT  1994.05.17  00:00  1.500KB  c:\\dos\\\n"
              "README.TXT  1994.05.17  00:00  0.000KB  d:\\  (highlighted)\n");
    m_pDoc->m_listDuplicates.RemoveAll();
}

// Qt adopts the user's locale when the application starts; the list must not follow it.
TEST_F(MainWindowTest, ListTextsDoNotFollowTheLocaleQtAdopts) {
    // While this locale is in force, the C library's number formatting writes a decimal comma, so
    // a size formatted through it would read 2,000KB.
    CCommaLocale locale;
    if (!locale.IsActive())
        GTEST_SKIP() << "cannot build a de_DE locale here (localedef or locale sources missing)";
    // A packed DOS time holds the hour from bit 11 and the minute from bit 5, so 13 and 45 give
    // 13:45.
    CFileInfo record("readme.txt", WORD(13 << 11 | 45 << 5), WORD(14 << 9 | 5 << 5 | 17), 2048,
                     "C:\\DOS\\", 0);
    m_pDoc->m_listDuplicates.AddTail(&record);
    // Declared before the CDC that draws on it, so it is destroyed after it.
    CRecordingDevice device(8, 16, RECT{0, 0, 640, 160});
    CDC dc;
    dc.Attach(CreateDeviceContext(&device));
    CTwinlyView* pView = static_cast<CTwinlyView*>(m_pFrame->GetActiveView());
    pView->OnPrepareDC(&dc);
    pView->OnDraw(&dc);
    // Emptied before the assertion below, because a failed ASSERT leaves the function at once and
    // the list would keep a pointer to a dead local.
    m_pDoc->m_listDuplicates.RemoveAll();
    ASSERT_EQ(device.GetTexts().size(), 4u);
    EXPECT_STREQ(device.GetTexts()[1].m_strText, "1994.05.17  13:45");
    // The leading blanks belong to the drawn text; what matters here is the point, which shows
    // that the locale was not followed.
    EXPECT_STREQ(device.GetTexts()[2].m_strText, "  2.000KB");
}

} // namespace
