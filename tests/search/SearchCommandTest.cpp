#include "support/MainWindowFixture.h"

#include "afx/MessageBox.h"
#include "dos/DriveTable.h"
#include "engine/FileInfo.h"
#include "res/Resource.h"
#include "support/ModalDriver.h"
#include "view/TwinlyView.h"
#include "win/Dialog.h"
#include "win/Keyboard.h"
#include "win/MessageQueue.h"
#include "win/Sound.h"
#include "win/WindowDisplay.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolButton>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Declared ahead because a test above the definition uses it.
void ClickDrive(int nIndex);

// The sounds the search asked for, in order; nullptr stands for the plain bell.
std::vector<std::string> g_arrSounds;

void RecordSound(LPCSTR lpszEvent) {
    g_arrSounds.emplace_back(lpszEvent ? lpszEvent : "bell");
}

class SearchCommandTest : public CMainWindowFixture {
protected:
    void SetUp() override {
        CMainWindowFixture::SetUp();
        for (const char* pszPath : {"c/DOS/README.TXT", "c/UTIL/README.TXT", "c/UTIL/SETUP.EXE",
                                    "d/SETUP.EXE", "d/ONLY.TXT"})
            m_tree.MakeFile(pszPath, 10);
        // e stands for a drive without a disk: an empty directory, so that it is listed.
        m_tree.MakeDir("empty");
        // Entries are separated by semicolons, and a label follows its path after a bar. Drive e
        // has none, and the 12 characters of SYSTEM_DISK1 come out as SYSTEM_DISK in the drive
        // dialog.
        DosSetDriveTable(("c=" + m_tree.Path("c") + "|SYSTEM_DISK1;d=" + m_tree.Path("d") +
                          "|DATA;e=" + m_tree.Path("empty"))
                             .c_str());
        ShowMainWindow();
        // Emptied once the window is up, so that the tests count only the sounds of their own
        // searches.
        g_arrSounds.clear();
        m_pfnOuterRecorder = SetSoundRecorder(RecordSound);
    }
    void TearDown() override {
        SetSoundRecorder(m_pfnOuterRecorder);
        CMainWindowFixture::TearDown();
    }

    // Takes the drive letters in the document's own form, each followed by a newline. Setting the
    // list and its flag directly stands in for the Select Drives dialog.
    void Search(const char* pszDrives) {
        m_pDoc->m_strDrives = pszDrives;
        m_pDoc->m_bDrivesSelected = TRUE;
        SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_SEARCH, 0);
    }
    CTwinlyView* View() const { return static_cast<CTwinlyView*>(m_pFrame->GetActiveView()); }
    // Lines count from 0, and the click lands one pixel below the line's top edge. The view must
    // have been drawn before, because the line height comes from its text metrics; with a height
    // of 0 every click would fall on the first line.
    void ClickLine(int nLine) {
        const LONG y = nLine * View()->m_tm.tmHeight + 1;
        SendMessage(View()->GetSafeHwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(40, y));
    }

    SOUNDRECORDER m_pfnOuterRecorder = nullptr;
};

TEST_F(SearchCommandTest, SearchesEveryDriveAndListsTheTwins) {
    // README.TXT, SETUP.EXE and ONLY.TXT are the three names; the first two have two files each,
    // which makes four duplicated files.
    Search("c\nd\ne\n");
    EXPECT_STREQ(Pane(0), "3 file names found, 4 duplicated files")
        << "the drive without a disk is passed over";
    // Within a name the file found last comes first, so drive d stands before drive c.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"README.TXT c:\\util\\", "README.TXT c:\\dos\\",
                                                  "SETUP.EXE d:\\", "SETUP.EXE c:\\util\\"}));
    EXPECT_FALSE(m_pDoc->m_bSearching);
    UpdateWindow(View()->GetSafeHwnd());
    EXPECT_GT(View()->m_tm.tmHeight, 0) << "the list was drawn";
    EXPECT_EQ(g_arrSounds, std::vector<std::string>{"dialog-information"})
        << "a finished search sounds the desktop's information event";
}

TEST_F(SearchCommandTest, CancelFromTheMenuOrTheToolbarEndsTheSearchEarly) {
    // Queued before the search, the cancel arrives through the walk's first message step.
    PostMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_CANCEL_SEARCH, 0);
    Search("c\nd\n");
    EXPECT_STREQ(Pane(0), "Scan terminated early");
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(m_pDoc->m_mapNames.Contains("ONLY.TXT")) << "drive d is not walked";

    // The toolbar's Cancel Search is enabled once the search has begun; a click queued in Qt
    // now is handled inside the walk.
    QToolButton* pCancel = ToolButton("Cancel Search...");
    ASSERT_NE(pCancel, nullptr);
    const QPointF ptCenter = QRectF(pCancel->rect()).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            pCancel, new QMouseEvent(type, ptCenter, pCancel->mapToGlobal(ptCenter), Qt::LeftButton,
                                     Qt::LeftButton, Qt::NoModifier));
    Search("c\nd\n");
    EXPECT_STREQ(Pane(0), "Scan terminated early");
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(g_arrSounds, (std::vector<std::string>{"dialog-error", "dialog-error"}))
        << "a cancelled search sounds the error event, not the information event";
}

// The walk runs below the close request on the stack: the window waits for it to unwind.
TEST_F(SearchCommandTest, CloseDuringTheSearchCancelsItAndClosesOnceItEnds) {
    const HWND hWndFrame = m_pFrame->GetSafeHwnd();
    PostMessage(hWndFrame, WM_CLOSE, 0, 0);
    Search("c\nd\n");
    ASSERT_TRUE(IsWindow(hWndFrame)) << "not closed under the walk's feet";
    EXPECT_STREQ(Pane(0), "Scan terminated early");
    EXPECT_FALSE(m_pDoc->IsSearchRunning());

    // The fixture's Pump drops WM_QUIT, so the queue is read here by hand to see it arrive.
    MSG msg;
    bool bQuit = false;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        bQuit = bQuit || msg.message == WM_QUIT;
        DispatchMessage(&msg);
    }
    EXPECT_TRUE(bQuit) << "the close asked for during the search is carried out";
    EXPECT_FALSE(IsWindow(hWndFrame));
    // With the main window gone and this pointer null, the fixture's TearDown has no window left
    // to destroy.
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
}

TEST_F(SearchCommandTest, ClicksToggleHighlightsAndANewSearchClearsThem) {
    Search("c\nd\n");
    // Draws the list first, since ClickLine works from the line height.
    UpdateWindow(View()->GetSafeHwnd());
    ClickLine(1);
    ClickLine(2);
    EXPECT_EQ(m_pDoc->m_nHighlighted, 2);
    ClickLine(1);
    EXPECT_EQ(m_pDoc->m_nHighlighted, 1) << "a second click restores the entry";
    EXPECT_EQ(Listed()[2], "*SETUP.EXE d:\\");
    // Clears the pending repaint, so that an update region found after the next click can only
    // come from that click.
    UpdateWindow(View()->GetSafeHwnd());
    ClickLine(9);
    EXPECT_EQ(m_pDoc->m_nHighlighted, 1) << "below the last entry nothing toggles";
    EXPECT_TRUE(GetUpdateRect(View()->GetSafeHwnd(), nullptr, FALSE)) << "but the view repaints";

    // The whole list fits: the scrolling keys do nothing.
    SendMessage(View()->GetSafeHwnd(), WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(View()->GetScrollPosition().y, 0);

    Search("c\nd\n");
    EXPECT_EQ(m_pDoc->m_nHighlighted, 0);
    for (const std::string& strEntry : Listed())
        EXPECT_NE(strEntry[0], '*');
}

// The other side of a search, in the walk's message steps: once the walk has met a name, the
// file it met first goes, before the list is built.
struct CGoingFile {
    const CTwinlyDoc* m_pDoc;
    const char* m_pszName;
    std::string m_strHostPath;
    bool m_bGone;
};
CGoingFile* g_pGoing = nullptr;

LRESULT GoingFileWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_USER)
        return DefWindowProc(hWnd, message, wParam, lParam);
    if (g_pGoing->m_pDoc->m_mapNames.Contains(g_pGoing->m_pszName)) {
        g_pGoing->m_bGone = unlink(g_pGoing->m_strHostPath.c_str()) == 0;
        return 0;
    }
    if (g_pGoing->m_pDoc->IsSearchRunning())
        PostMessage(hWnd, WM_USER, 0, 0);
    return 0;
}

// What the message box open now shows, its labels' texts each followed by "|", and what the
// window showed and sounded when it opened.
struct CBoxSeen {
    std::string m_strText;
    std::string m_strPane;
    std::vector<std::string> m_arrSounds;
    UINT m_nHelpId = 0;
};

TEST_F(SearchCommandTest, AFileGoneBeforeTheListIsSaidOnceTheSearchHasEnded) {
    m_tree.MakeFile("c/A/X.TXT", 1);
    m_tree.MakeFile("c/B/X.TXT", 1);
    static const WNDCLASS s_goingClass{0, GoingFileWndProc, "GoingFile"};
    RegisterClass(&s_goingClass);
    const HWND hWndGoing = CreateWindow("GoingFile", "", 0, 0, 0, 0, 0, nullptr, 0, nullptr);
    CGoingFile going{m_pDoc, "X.TXT", m_tree.Path("c/A/X.TXT"), false};
    g_pGoing = &going;
    CBoxSeen seen;
    {
        CModalDriver box({WhenDialogActive([&] {
            for (const QLabel* pLabel : QApplication::activeWindow()->findChildren<QLabel*>()) {
                if (!pLabel->text().isEmpty())
                    seen.m_strText += pLabel->text().toStdString() + "|";
            }
            seen.m_strPane = Pane(0);
            seen.m_arrSounds = g_arrSounds;
            seen.m_nHelpId = AfxGetMessageBoxHelpId();
            ClickButton("OK");
        })});
        PostMessage(hWndGoing, WM_USER, 0, 0);
        Search("c\n");
        EXPECT_TRUE(box.StepsDone());
        EXPECT_FALSE(box.WatchdogFired());
    }
    g_pGoing = nullptr;
    DestroyWindow(hWndGoing);
    ASSERT_TRUE(going.m_bGone) << "the seam took its step";
    EXPECT_EQ(seen.m_strText, "The list leaves out what the search could not read or found gone "
                              "(1 in all):\n\nC:\\A\\X.TXT: not listed: gone since the search "
                              "found it|");
    EXPECT_EQ(seen.m_strPane, "3 file names found, 2 duplicated files")
        << "after the search's own status text";
    EXPECT_EQ(seen.m_arrSounds, (std::vector<std::string>{"dialog-information", "dialog-warning"}))
        << "and its sound, the box's own after it";
    EXPECT_EQ(seen.m_nHelpId, static_cast<UINT>(IDP_SEARCH_LOSSES));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"README.TXT c:\\util\\", "README.TXT c:\\dos\\"}))
        << "X.TXT, left with one file, is not listed";

    // Nothing lost, nothing said: a box would be ended by the watchdog.
    CModalDriver none({});
    Search("c\n");
    EXPECT_FALSE(none.WatchdogFired());
    EXPECT_STREQ(Pane(0), "3 file names found, 2 duplicated files");
}

// The list box of the open Select Drives dialog.
TEST_F(SearchCommandTest, KeysScrollALongListAndClicksFollowTheScroll) {
    // These 80 files of one name join the four twins of the fixture, which gives 84 entries, more
    // than the window shows at once.
    for (int i = 0; i < 40; ++i) {
        m_tree.MakeFile("c/DIR" + std::to_string(i) + "/SAME.TXT", 1);
        m_tree.MakeFile("d/DIR" + std::to_string(i) + "/SAME.TXT", 1);
    }
    Search("c\nd\n");
    UpdateWindow(View()->GetSafeHwnd());
    const LONG nLine = View()->m_tm.tmHeight;
    ASSERT_GT(nLine, 0);
    const HWND hWndView = View()->GetSafeHwnd();
    struct {
        int m_nKey;
        bool m_bMoves;
    } const arrKeys[] = {{VK_DOWN, true}, {VK_NEXT, true}, {VK_UP, true},
                         {VK_END, true},  {VK_HOME, true}, {VK_LEFT, false}};
    for (const auto& key : arrKeys) {
        SendMessage(hWndView, WM_KEYDOWN, static_cast<WPARAM>(key.m_nKey), 0);
        UpdateWindow(hWndView);
    }
    EXPECT_EQ(View()->GetScrollPosition().y, 0) << "Home ends at the top, Left does nothing";
    SendMessage(hWndView, WM_KEYDOWN, VK_DOWN, 0);
    SendMessage(hWndView, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(View()->GetScrollPosition().y, 2 * nLine);
    SendMessage(hWndView, WM_KEYDOWN, VK_END, 0);
    RECT rcClient{};
    GetClientRect(hWndView, &rcClient);
    // One more than the entries: 84 entries make 85 lines, and the lowest scroll position is their
    // height less the client area's.
    const LONG nLines = m_pDoc->m_listDuplicates.GetCount() + 1;
    EXPECT_EQ(View()->GetScrollPosition().y, nLines * nLine - rcClient.bottom)
        << "the end of the range shows one empty line below the last entry";

    // A line partly scrolled out at the top is the one a click on its visible part toggles.
    SendMessage(hWndView, WM_KEYDOWN, VK_HOME, 0);
    View()->ScrollToPosition(CPoint(0, nLine / 2));
    SendMessage(hWndView, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 1));
    EXPECT_EQ(Listed()[0][0], '*');
    EXPECT_EQ(m_pDoc->m_nHighlighted, 1);
}

TEST_F(SearchCommandTest, DrivesChosenDuringASearchAreReadOnFromTheSamePosition) {
    // Queued before the search, Drives runs inside the walk's first message step: its new
    // list replaces "c\nd\n" by "c\ne\n", and after drive c the search reads on at the same
    // character position, so it walks e, not d.
    m_tree.MakeFile("e/SETUP.EXE", 1);
    DosSetDriveTable(
        ("c=" + m_tree.Path("c") + ";d=" + m_tree.Path("d") + ";e=" + m_tree.Path("e")).c_str());
    // The walk's first message step lets Qt idle once before it takes the queued command.
    CModalDriver choose(
        {[] {}, [] { ClickDrive(0); }, [] { ClickDrive(2); }, [] { PressKey(Qt::Key_Return); }});
    PostMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_DRIVES, 0);
    Search("c\nd\n");
    EXPECT_TRUE(choose.StepsDone());
    EXPECT_STREQ(m_pDoc->m_strDrives, "c\ne\n");
    EXPECT_FALSE(m_pDoc->m_mapNames.Contains("ONLY.TXT")) << "drive d was not walked";
    EXPECT_STREQ(Pane(0), "2 file names found, 4 duplicated files");
}

// Finds the list box of the dialog that is open, so it is of use only from inside a modal driver's
// step. Hidden list boxes are passed over.
QListWidget* DriveList() {
    for (QWidget* pWidget : QApplication::allWidgets()) {
        auto* pList = qobject_cast<QListWidget*>(pWidget);
        if (pList && pList->isVisible())
            return pList;
    }
    ADD_FAILURE() << "no list box is open";
    return nullptr;
}

void ClickDrive(int nIndex) {
    QListWidget* pList = DriveList();
    if (!pList)
        return;
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the list box itself.
    ClickAt(pList->viewport(), pList->visualItemRect(pList->item(nIndex)).center());
}

TEST_F(SearchCommandTest, SelectDrivesListsLabelsAndGivesTheChosenLetters) {
    std::vector<std::string> arrEntries;
    // The step fills arrEntries by reference while the dialog is open. It then picks d before c,
    // to show that the order of the clicks does not reach the drive list.
    CModalDriver choose({[&] {
                             QListWidget* pList = DriveList();
                             for (int i = 0; pList && i < pList->count(); ++i)
                                 arrEntries.push_back(pList->item(i)->text().toStdString());
                             ClickDrive(1);
                         },
                         [] { ClickDrive(0); }, [] { PressKey(Qt::Key_Return); }});
    SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_DRIVES, 0);
    EXPECT_TRUE(choose.StepsDone());
    EXPECT_EQ(arrEntries, (std::vector<std::string>{"[-c-] SYSTEM_DISK", "[-d-] DATA", "[-e-]"}))
        << "an 11-character label loses its full stop, a short one is kept, none adds nothing";
    EXPECT_STREQ(m_pDoc->m_strDrives, "c\nd\n") << "letter order, whatever the click order";
    EXPECT_TRUE(m_pDoc->m_bDrivesSelected);

    CModalDriver cancel({[] { ClickDrive(2); }, [] { PressKey(Qt::Key_Escape); }});
    SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_DRIVES, 0);
    EXPECT_STREQ(m_pDoc->m_strDrives, "c\nd\n") << "Cancel keeps the list";

    // The dialog opens with nothing selected even though c and d were chosen before, so Enter
    // alone gives an empty list, and an empty list disables the search command.
    CModalDriver none({[] { PressKey(Qt::Key_Return); }});
    SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_DRIVES, 0);
    EXPECT_STREQ(m_pDoc->m_strDrives, "");
    EXPECT_FALSE(m_pDoc->m_bDrivesSelected);
    EXPECT_FALSE(MenuItemEnabled(ID_FILE_SEARCH));
}

} // namespace
