// Help as the program asks for it: the context of every situation, and the help file answering
// every context the program can ask for.
#include "support/MainWindowFixture.h"

#include "afx/AfxRes.h"
#include "afx/MessageBox.h"
#include "afx/ResourceLoad.h"
#include "engine/FileInfo.h"
#include "res/Resource.h"
#include "support/ModalDriver.h"
#include "view/TwinlyView.h"
#include "win/Capture.h"
#include "win/Help.h"
#include "win/Keyboard.h"
#include "win/Menu.h"
#include "win/MenuResource.h"
#include "win/MessageQueue.h"
#include "win/ResourceModule.h"
#include "win/WindowDisplay.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// One recorded help request. The defaulted comparison lets whole vectors of requests be compared,
// order included.
struct CRequest {
    UINT m_nCommand;
    DWORD m_dwData;
    bool operator==(const CRequest&) const = default;
};

// The hook is a plain function without a context argument, so the requests it records have to be
// kept in a global.
std::vector<CRequest> g_arrRequests;

BOOL RecordRequest(LPCSTR, UINT uCommand, DWORD dwData) {
    g_arrRequests.push_back({uCommand, dwData});
    return TRUE;
}

// Gives failure messages readable pairs of command and data, both in decimal: HELP_CONTEXT with
// 0x18001 becomes "1:98305 ".
std::string Describe(const std::vector<CRequest>& arrRequests) {
    std::string strText;
    for (const CRequest& request : arrRequests)
        strText +=
            std::to_string(request.m_nCommand) + ":" + std::to_string(request.m_dwData) + " ";
    return strText;
}

class HelpTest : public CMainWindowFixture {
protected:
    void SetUp() override {
        // The hook goes in before the window exists, so requests made during start-up are recorded
        // as well.
        m_pfnOldHook = SetWinHelpHook(RecordRequest);
        g_arrRequests.clear();
        CMainWindowFixture::SetUp();
        ShowMainWindow();
    }
    void TearDown() override {
        // The hook is put back only after the fixture's tear-down, because closing a window that
        // has used help makes a last request, HELP_QUIT.
        CMainWindowFixture::TearDown();
        SetWinHelpHook(m_pfnOldHook);
    }
    HWND Frame() const { return m_pFrame->GetSafeHwnd(); }
    void Key(HWND hWnd, int nVirtKey) {
        // The key is posted and pumped rather than sent, so it passes through the message loop
        // like typed input. The last argument is a repeat count of one.
        PostMessage(hWnd, WM_KEYDOWN, static_cast<WPARAM>(nVirtKey), 1);
        Pump();
    }
    void ShiftF1() {
        PostMessage(Frame(), WM_COMMAND, ID_CONTEXT_HELP, 0);
        Pump();
    }
    // A click on the program's windows, as the user makes it.
    static void Click(QWidget* pWidget, QPoint pt) { ClickAt(pWidget, pt); }

    WINHELPHOOK m_pfnOldHook = nullptr;
};

// The client area of a window: the widget that gets its mouse input.
QWidget* ClientOf(const CWnd& wnd) {
    QWidget* pClient = HostClientWidget(wnd.m_hWnd);
    // An ASSERT cannot be used in a function that returns a value, so a null widget is reported
    // here and still returned.
    EXPECT_NE(pClient, nullptr);
    return pClient;
}

// Each row acts on the same window and lists the exact requests it must cause, so an extra request
// fails as well as a missing one. A row must therefore leave no menu selected and no help mode
// behind for the next.
TEST_F(HelpTest, EachSituationAsksForItsContext) {
    const DWORD dwFrame = HID_BASE_RESOURCE + IDR_MAINFRAME;
    struct CRow {
        const char* m_pszSituation;
        std::function<void()> m_fnAct;
        std::vector<CRequest> m_arrExpected;
    };
    const CRow arrRows[] = {
        {"F1 in the main window", [this] { Key(Frame(), VK_F1); }, {{HELP_CONTEXT, dwFrame}}},
        {"F1 with Drives... selected in the open File menu",
         [this] {
             // WM_MENUSELECT carries the item's id in the low word and its flags in the high word.
             // Flags of 0xFFFF with a null menu mean that the menu has closed, which puts the
             // state back after F1.
             SendMessage(Frame(), WM_MENUSELECT, MAKEWPARAM(ID_FILE_DRIVES, 0), 1);
             Key(Frame(), VK_F1);
             SendMessage(Frame(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
         },
         {{HELP_CONTEXT, 0x18001}}},
        {"F1 after the menu has closed",
         [this] {
             // The item is selected and the menu closed before F1, so the context of Drives...
             // must have been forgotten and the frame's own is asked for.
             SendMessage(Frame(), WM_MENUSELECT, MAKEWPARAM(ID_FILE_DRIVES, 0), 1);
             SendMessage(Frame(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
             Key(Frame(), VK_F1);
         },
         {{HELP_CONTEXT, dwFrame}}},
        {"Help > Index and Help > Using Help",
         [this] {
             PostMessage(Frame(), WM_COMMAND, ID_HELP_INDEX, 0);
             PostMessage(Frame(), WM_COMMAND, ID_HELP_USING, 0);
             Pump();
         },
         {{HELP_INDEX, 0}, {HELP_HELPONHELP, 0}}},
        {"a menu item chosen in help mode does not run",
         [this] {
             // In help mode the command is turned into a request for its context, HID_BASE_COMMAND
             // plus its id, instead of opening the dialog.
             ShiftF1();
             PostMessage(Frame(), WM_COMMAND, ID_FILE_DRIVES, 0);
             Pump();
         },
         {{HELP_CONTEXT, 0x18001}}},
        {"help mode on the Search button, disabled or not",
         [this] {
             ShiftF1();
             QToolButton* pButton = ToolButton("Search...");
             Click(pButton, pButton->rect().center());
             Pump();
         },
         {{HELP_CONTEXT, HID_BASE_COMMAND + ID_FILE_SEARCH}}},
        {"help mode on the toolbar outside its buttons",
         [this] {
             ShiftF1();
             QWidget* pBar = ToolButton("Search...")->parentWidget();
             // Five pixels from the right edge is past the last button, so the click lands on the
             // bar itself and gives the context of the control: 0x50000 + 0xE800 = 0x5E800.
             Click(pBar, QPoint(pBar->width() - 5, pBar->height() / 2));
             Pump();
         },
         {{HELP_CONTEXT, 0x5E800}}},
        {"help mode on the status bar",
         [this] {
             ShiftF1();
             QWidget* pBar = ClientOf(m_pFrame->m_wndStatusBar);
             Click(pBar, QPoint(pBar->width() / 2, pBar->height() / 2));
             Pump();
         },
         {{HELP_CONTEXT, 0x5E801}}},
        {"help mode on the list view",
         [this] {
             ShiftF1();
             // The view has no context of its own in this table; a click on it is answered with
             // the frame's.
             QWidget* pView = ClientOf(*m_pFrame->GetActiveView());
             Click(pView, QPoint(10, 10));
             Pump();
         },
         {{HELP_CONTEXT, dwFrame}}},
        {"Escape leaves help mode without asking",
         [this] {
             ShiftF1();
             // Escape must make no request. The F1 after it shows that normal help works again,
             // and accounts for the single request expected.
             Key(m_pFrame->GetActiveView()->m_hWnd, VK_ESCAPE);
             Key(Frame(), VK_F1);
         },
         {{HELP_CONTEXT, dwFrame}}},
    };
    for (const CRow& row : arrRows) {
        g_arrRequests.clear();
        row.m_fnAct();
        EXPECT_EQ(g_arrRequests, row.m_arrExpected)
            << row.m_pszSituation << ": got " << Describe(g_arrRequests);
        EXPECT_FALSE(m_pFrame->IsInHelpMode()) << row.m_pszSituation;
    }
}

TEST_F(HelpTest, HelpModeShowsItsPromptAndRestoresThePane) {
    // With drives selected the Search button is enabled, so help mode is the only thing that can
    // keep the click from starting a search.
    m_pDoc->m_bDrivesSelected = TRUE;
    Pump();
    ShiftF1();
    EXPECT_TRUE(m_pFrame->IsInHelpMode());
    EXPECT_STREQ(Pane(0), "Select an object on which to get Help");
    // Qt returns null when no override cursor is set, so this is asserted before the cursor is
    // used.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BitmapCursor) << "the help cursor";
    QToolButton* pButton = ToolButton("Search...");
    ASSERT_TRUE(pButton->isEnabled());
    Click(pButton, pButton->rect().center());
    Pump();
    EXPECT_FALSE(m_pDoc->m_bSearching);
    EXPECT_TRUE(m_pDoc->m_listDuplicates.IsEmpty()) << "the search did not run";
    EXPECT_STREQ(Pane(0), "For Help, press F1");

    // The second round leaves by Escape instead of a click and must end in the same state.
    ShiftF1();
    Key(Frame(), VK_ESCAPE);
    EXPECT_FALSE(m_pFrame->IsInHelpMode());
    EXPECT_STREQ(Pane(0), "For Help, press F1");
    // Qt keeps override cursors on a stack. Null here means that both rounds took off what they
    // had put on.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(HelpTest, HelpModeOnTheListsScrollBarAsksForItsPart) {
    std::vector<std::unique_ptr<CFileInfo>> arrRecords;
    // The vector owns the records and the document's list only points to them, so the list is
    // emptied at the end of the test, before the vector is destroyed.
    for (int i = 0; i < 200; ++i) {
        arrRecords.push_back(std::make_unique<CFileInfo>("SAME.TXT", 0, 0, 0, "c:\\", 0));
        m_pDoc->m_listDuplicates.AddTail(arrRecords.back().get());
    }
    const HWND hWndView = m_pFrame->GetActiveView()->GetSafeHwnd();
    // The records were added behind the view's back. It is redrawn at once so that it can take the
    // new length into account before the scroll bar is looked for.
    InvalidateRect(hWndView, nullptr, TRUE);
    UpdateWindow(hWndView);
    QScrollBar* pBar = nullptr;
    // The window can hold a horizontal bar and hidden ones too, so only a visible vertical bar
    // counts.
    for (QScrollBar* pChild : HostWindowWidget(hWndView)->findChildren<QScrollBar*>()) {
        if (pChild->orientation() == Qt::Vertical && pChild->isVisible())
            pBar = pChild;
    }
    ASSERT_NE(pBar, nullptr) << "a long list has a vertical scroll bar";
    ShiftF1();
    Click(pBar, pBar->rect().center());
    Pump();
    // A click outside the client area asks for HID_BASE_NCAREAS plus the hit-test code of the
    // part.
    const std::vector<CRequest> arrExpected{{HELP_CONTEXT, HID_BASE_NCAREAS + HTVSCROLL}};
    EXPECT_EQ(g_arrRequests, arrExpected) << Describe(g_arrRequests);
    EXPECT_EQ(GetScrollPos(hWndView, SB_VERT), 0) << "the bar did not scroll";
    m_pDoc->m_listDuplicates.RemoveAll();
}

TEST_F(HelpTest, DialogsAndMessageBoxesAskForTheirOwnTopic) {
    // The first idle turn gives the dialog its focus.
    CModalDriver about({[] {}, [] { PressKey(Qt::Key_F1); }, [] { PressKey(Qt::Key_Escape); }});
    // SendMessage returns only when the dialog has closed, so the driver with the steps that close
    // it must exist first. The same holds for each dialog below.
    SendMessage(Frame(), WM_COMMAND, ID_APP_ABOUT, 0);
    EXPECT_TRUE(about.StepsDone());
    CModalDriver box({[] { PressKey(Qt::Key_F1); }, [] { ClickButton("OK"); }});
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    EXPECT_TRUE(box.StepsDone());
    // The common dialogs have a Help button.
    CModalDriver setup({[] {}, [] { ClickButton("&Help"); }, [] { PressKey(Qt::Key_Escape); }});
    SendMessage(Frame(), WM_COMMAND, ID_FILE_PRINT_SETUP, 0);
    EXPECT_TRUE(setup.StepsDone());
    CFileInfo record("A.TXT", 0, 0, 0, "c:\\", 0);
    // The list keeps the address of this local record, so it must be emptied before the test
    // returns.
    m_pDoc->m_listDuplicates.AddTail(&record);
    CModalDriver print({[] {}, [] { ClickButton("&Help"); }, [] { PressKey(Qt::Key_Escape); }});
    SendMessage(Frame(), WM_COMMAND, ID_FILE_PRINT, 0);
    EXPECT_TRUE(print.StepsDone());
    m_pDoc->m_listDuplicates.RemoveAll();
    // The requests are not cleared between the dialogs, so all four are expected in the order of
    // opening. A dialog asks with its resource id, as in 0x20000 + 0x64, and a message box with
    // its prompt id, as in 0x30000 + 0xF104.
    const std::vector<CRequest> arrExpected{{HELP_CONTEXT, 0x20064},
                                            {HELP_CONTEXT, 0x3F104},
                                            {HELP_CONTEXT, 0x27007},
                                            {HELP_CONTEXT, 0x27006}};
    EXPECT_EQ(g_arrRequests, arrExpected) << Describe(g_arrRequests);
}

TEST_F(HelpTest, ClosingTheMainWindowClosesHelpWhenHelpWasUsed) {
    Key(Frame(), VK_F1);
    // The F1 request is dropped, so that what remains can only come from closing the window.
    g_arrRequests.clear();
    m_pFrame->DestroyWindow();
    Pump();
    const std::vector<CRequest> arrExpected{{HELP_QUIT, 0}};
    EXPECT_EQ(g_arrRequests, arrExpected) << Describe(g_arrRequests);
}

TEST_F(HelpTest, ClosingTheMainWindowAsksNothingWhenHelpWasNotUsed) {
    m_pFrame->DestroyWindow();
    Pump();
    // Nothing has been cleared since the set-up, so this also shows that starting the program asks
    // for no help.
    EXPECT_TRUE(g_arrRequests.empty()) << Describe(g_arrRequests);
}

// Every context the program can ask for, from its own tables.
std::set<std::string> ProgramContexts(const CMainFrame& frame) {
    std::set<DWORD> setContexts{HID_BASE_RESOURCE + frame.m_nIDHelp,
                                HID_BASE_CONTROL + AFX_IDW_TOOLBAR,
                                HID_BASE_CONTROL + AFX_IDW_STATUS_BAR};
    // The system's common dialogs, and every dialog template, the program's and the
    // framework's.
    const UINT arrCommonDialogs[] = {AFX_IDD_FILEOPEN, AFX_IDD_FILESAVE, AFX_IDD_PRINT,
                                     AFX_IDD_PRINTSETUP};
    for (UINT nID : arrCommonDialogs)
        setContexts.insert(HID_BASE_RESOURCE + nID);
    for (UINT nID = 1; nID <= 0xFFFF; ++nID) {
        if (FindDialogResource(nID))
            setContexts.insert(HID_BASE_RESOURCE + nID);
    }
    const std::function<void(HMENU)> AddMenu = [&](HMENU hMenu) {
        for (int i = 0; i < GetMenuItemCount(hMenu); ++i) {
            const UINT nID = GetMenuItemID(hMenu, i);
            if (nID == MENU_ITEM_POPUP)
                AddMenu(GetSubMenu(hMenu, i));
            else if (nID != 0)
                setContexts.insert(HID_BASE_COMMAND + nID);
        }
    };
    HMENU hMenu = LoadMenu(IDR_MAINFRAME);
    AddMenu(hMenu);
    DestroyMenu(hMenu);
    for (int i = 0; i < frame.m_wndToolBar.GetCount(); ++i) {
        if (const UINT nID = frame.m_wndToolBar.GetItemID(i))
            setContexts.insert(HID_BASE_COMMAND + nID);
    }
    // The framework's messages: its prompt strings, and the help of one of them that means
    // something else after a save.
    for (UINT nID = 0xF100; nID < 0xF300; ++nID) {
        CString strPrompt;
        if (AfxLoadString(nID, strPrompt))
            setContexts.insert(HID_BASE_PROMPT + nID);
    }
    setContexts.insert(HID_BASE_PROMPT + AFX_IDH_FAILED_INVALID_FORMAT_SAVING);
    // The program's own message.
    setContexts.insert(HID_BASE_PROMPT + IDP_SEARCH_LOSSES);
    for (DWORD dwHit = 0; dwHit <= 18; ++dwHit)
        setContexts.insert(HID_BASE_NCAREAS + dwHit);
    std::set<std::string> setIdentifiers{"contents", "helponhelp"};
    for (DWORD dwContext : setContexts)
        setIdentifiers.insert(QStringLiteral("0x%1")
                                  .arg(dwContext, 5, 16, QLatin1Char('0'))
                                  .toUpper()
                                  .replace("0X", "0x")
                                  .toStdString());
    return setIdentifiers;
}

// The topics' identifiers of the help file, each with a page the help file holds.
std::set<std::string> HelpFileIdentifiers(const QString& strHelpFile) {
    std::set<std::string> setIdentifiers;
    QString strTopics;
    {
        // The inner block destroys the connection and its query before removeDatabase() is called;
        // Qt requires that no object still uses a connection when it is removed. The second block
        // does the same.
        QSqlDatabase collection = QSqlDatabase::addDatabase("QSQLITE", "collection");
        collection.setDatabaseName(strHelpFile);
        EXPECT_TRUE(collection.open()) << strHelpFile.toStdString();
        QSqlQuery query("SELECT FilePath FROM NamespaceTable", collection);
        // The collection names the file with the topics by a path relative to its own directory,
        // so the path is resolved from there.
        if (query.next())
            strTopics = QFileInfo(strHelpFile).dir().filePath(query.value(0).toString());
    }
    QSqlDatabase::removeDatabase("collection");
    {
        QSqlDatabase topics = QSqlDatabase::addDatabase("QSQLITE", "topics");
        topics.setDatabaseName(strTopics);
        // SQLite creates a missing file when it opens it, so existence is checked first to keep a
        // wrong path from passing as an empty database.
        EXPECT_TRUE(QFileInfo::exists(strTopics) && topics.open()) << strTopics.toStdString();
        // The inner join leaves out an identifier whose page is not in the file table, so it later
        // counts as a missing topic.
        QSqlQuery query("SELECT IndexTable.Identifier FROM IndexTable JOIN FileNameTable ON "
                        "IndexTable.FileId = FileNameTable.FileId WHERE Identifier IS NOT NULL",
                        topics);
        while (query.next())
            setIdentifiers.insert(query.value(0).toString().toStdString());
    }
    QSqlDatabase::removeDatabase("topics");
    return setIdentifiers;
}

TEST_F(HelpTest, HelpFileHasATopicForEveryContext) {
    const std::set<std::string> setFile = HelpFileIdentifiers(TWINSCAN_HELP_FILE);
    const std::set<std::string> setProgram = ProgramContexts(*m_pFrame);
    // Three known dialogs and a minimum count guard against tables that were read wrongly: an
    // empty set would pass the loop below without checking anything.
    for (const char* pszDialog : {"0x20064", "0x20065", "0x2006B"})
        EXPECT_TRUE(setProgram.count(pszDialog)) << "the program's dialog " << pszDialog;
    EXPECT_GT(setProgram.size(), 40u);
    // The check goes one way only: topics in the help file that the program never asks for are
    // allowed.
    for (const std::string& strIdentifier : setProgram)
        EXPECT_TRUE(setFile.count(strIdentifier)) << "no topic for context " << strIdentifier;
}

} // namespace
