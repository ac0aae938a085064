#include "view/TwinlyView.h"

#include "afx/StatusBar.h"
#include "doc/TwinlyDoc.h"
#include "dos/DosWalk.h"
#include "dos/DriveTable.h"
#include "dos/Find.h"
#include "engine/DriveSearch.h"
#include "engine/FileInfo.h"
#include "search/StatusBarProgress.h"
#include "support/ServedTree.h"
#include "support/TempTree.h"
#include "win/MessageQueue.h"
#include "win/Window.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// What the walk did, in order: every status text it set, and "MSG" for every message it let
// through. The n-th message let through (counting from 1) may cancel the search.
struct CWalkLog {
    Events m_arrEvents;
    int m_nMessages = 0;
    // 0 never cancels: the count is raised before it is compared, so the first value compared is
    // 1.
    int m_nCancelAt = 0;
    CTwinlyDoc* m_pDoc = nullptr;
};
// Set by SetUp and null again after TearDown. The window procedure is a plain function and can
// reach the running test's log only through this pointer.
CWalkLog* g_pLog = nullptr;

// The document, which also keeps "NAME dir" of every file the walk hands it.
class CFilingDoc : public CTwinlyDoc {
public:
    void AddFile(const CFoundFile& entry, const CString& strDir) override {
        m_arrFiled.push_back(std::string(entry.m_pszName) + " " + std::string(strDir));
        CTwinlyDoc::AddFile(entry, strDir);
    }

    std::vector<std::string> m_arrFiled;
};

class CRecordingStatusBar : public CStatusBar {
public:
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate) override {
        g_pLog->m_arrEvents.push_back(lpszNewText);
        // The base class still gets the text, so GetPaneText can be checked after the walk.
        return CStatusBar::SetPaneText(nIndex, lpszNewText, bUpdate);
    }
};

LRESULT LoggingWndProc(HWND, UINT message, WPARAM, LPARAM) {
    // Other messages must return before the log is touched: SetUp creates the window while g_pLog
    // is still null.
    if (message != WM_USER)
        return 0;
    g_pLog->m_arrEvents.push_back("MSG");
    // A cancel only clears the document's flag; the walk notices it when it next tests the flag.
    // With m_nCancelAt 4, messages 1 to 3 are just counted and the fourth clears it.
    if (++g_pLog->m_nMessages == g_pLog->m_nCancelAt)
        g_pLog->m_pDoc->m_bSearching = FALSE;
    return 0;
}

class ScanDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const WNDCLASS wc{0, LoggingWndProc, "WalkTestWindow"};
        RegisterClass(&wc);
        m_hWnd = CreateWindow("WalkTestWindow", "", 0, 0, 0, 0, 0, nullptr, 0, nullptr);
        g_pLog = &m_log;
        m_log.m_pDoc = &m_doc;
        // The tests call ScanDirectory directly, so the flag that a cancel clears has to be raised
        // here.
        m_doc.m_bSearching = TRUE;
        DosSetDriveTable(("c=" + m_tree.Root()).c_str());
    }
    void TearDown() override {
        MSG msg;
        // Removes what the walk left of the queued messages without dispatching them, so that they
        // are neither logged nor met by the next test.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        DestroyWindow(m_hWnd);
        g_pLog = nullptr;
    }

    // The walk's clock moves on by step at every look, whatever the machine's speed: an hour
    // unless told, so that a wait that let messages through on a drive that answers would do so
    // at once.
    BOOL Walk(const char* pszPattern, int nCancelAt = 0,
              std::chrono::milliseconds step = std::chrono::hours(1)) {
        m_log.m_nCancelAt = nCancelAt;
        for (int i = 0; i < 1000; ++i)
            PostMessage(m_hWnd, WM_USER, 0, 0);
        m_doc.GetWalk().GetWait().SetClock(
            [step, now = std::chrono::steady_clock::time_point()]() mutable {
                return now += step;
            });
        return CTwinlyView::ScanDirectory(pszPattern, &m_doc, &m_bar);
    }

    // "NAME dir" of every file filed, sorted.
    std::vector<std::string> Recorded() {
        std::vector<std::string> arrOut = m_doc.m_arrFiled;
        std::sort(arrOut.begin(), arrOut.end());
        return arrOut;
    }

    CTempTree m_tree;
    CFilingDoc m_doc;
    CRecordingStatusBar m_bar;
    CWalkLog m_log;
    HWND m_hWnd = nullptr;
};

const char* const ROOT = "Searching c:\\*.*...";

// A directory shows its text and takes one message on entry, and does both again on leaving. The
// root, EMPTY, TOOLS and SUB therefore make eight pairs. EMPTY and SUB show their text twice
// running because no directory is entered in between.
TEST_F(ScanDirectoryTest, WalksDepthFirstWithTwoMessagesPerDirectory) {
    m_tree.MakeDir("EMPTY");
    m_tree.MakeFile("README.TXT");
    m_tree.MakeFile("TOOLS/A.EXE", 2048);
    m_tree.MakeFile("TOOLS/SUB/README.TXT");
    m_tree.MakeFile(".profile");
    m_tree.MakeFile(".git/CONFIG");
    EXPECT_TRUE(Walk("c:\\*.*"));
    EXPECT_EQ(m_log.m_arrEvents,
              (Events{ROOT, "MSG", "Searching c:\\empty\\*.*...", "MSG",
                      "Searching c:\\empty\\*.*...", "MSG", "Searching c:\\tools\\*.*...", "MSG",
                      "Searching c:\\tools\\sub\\*.*...", "MSG", "Searching c:\\tools\\sub\\*.*...",
                      "MSG", "Searching c:\\tools\\*.*...", "MSG", ROOT, "MSG"}));
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"A.EXE c:\\tools\\", "README.TXT c:\\",
                                                    "README.TXT c:\\tools\\sub\\"}))
        << "hidden files are not found and hidden directories not entered";
    EXPECT_EQ(m_bar.GetPaneText(0), ROOT);
}

// A served drive whose server stops: the walk waits in slices, lets a message through between
// them once the wait has lasted a quarter of a second by its clock (the third slice, at a tenth
// of a second a look), and a cancel among them ends the walk there.
TEST_F(ScanDirectoryTest, AStoppedServerLetsMessagesThroughOnceNoticedAndACancelEndsTheWalk) {
    m_tree.MakeFile("served/A.TXT");
    m_tree.MakeDir("mount");
    const CServedTree served(m_tree.Path("served"), m_tree.Path("mount"));
    if (!served.WhyNot().empty())
        GTEST_SKIP() << served.WhyNot();
    DosSetDriveTable(("c=" + m_tree.Path("mount")).c_str());
    served.Signal("STOP");
    const BOOL bCompleted = Walk("c:\\*.*", 4, std::chrono::milliseconds(100));
    served.Signal("CONT");
    EXPECT_FALSE(bCompleted);
    EXPECT_EQ(m_log.m_arrEvents, (Events{ROOT, "MSG", "MSG", "MSG", "MSG", "Search cancelled"}));
    m_doc.EndWalk();
    DosSetDriveTable("");
}

// Only the directory part is lowered: the file name A.EXE stays in upper case in the record.
TEST_F(ScanDirectoryTest, LowerCasesThePatternAndGivesTheDirectoryText) {
    m_tree.MakeFile("TOOLS/A.EXE");
    EXPECT_TRUE(Walk("C:\\TOOLS\\*.*"));
    EXPECT_EQ(m_log.m_arrEvents.front(), "Searching c:\\tools\\*.*...");
    EXPECT_EQ(Recorded(), std::vector<std::string>{"A.EXE c:\\tools\\"});
}

// A missing drive or directory still goes through both of its steps and counts as completed, so
// the two walks give four pairs and both return TRUE.
TEST_F(ScanDirectoryTest, DirectoriesThatCannotBeSearchedGiveNoEntries) {
    EXPECT_TRUE(Walk("q:\\*.*")) << "a drive that does not exist";
    EXPECT_TRUE(Walk("c:\\nothere\\*.*"));
    EXPECT_EQ(m_log.m_arrEvents, (Events{"Searching q:\\*.*...", "MSG", "Searching q:\\*.*...",
                                         "MSG", "Searching c:\\nothere\\*.*...", "MSG",
                                         "Searching c:\\nothere\\*.*...", "MSG"}));
    EXPECT_EQ(m_doc.m_mapNames.GetCount(), 0);
}

TEST_F(ScanDirectoryTest, UnreadableDirectoryGivesNoEntries) {
    m_tree.MakeFile("LOCKED/SECRET.TXT");
    m_tree.MakeFile("OPEN.TXT");
    chmod(m_tree.Path("LOCKED").c_str(), 0);
    // Permission bits do not hold back root, so the walk runs as an unprivileged user. Without
    // such a user the result is empty and the test skips.
    const auto result = RunUnprivileged([this] {
        const BOOL bCompleted = Walk("c:\\*.*");
        return bCompleted && Recorded() == std::vector<std::string>{"OPEN.TXT c:\\"};
    });
    if (!result)
        GTEST_SKIP() << "cannot switch to an unprivileged user here";
    EXPECT_TRUE(*result);
}

TEST_F(ScanDirectoryTest, ReadOnlyDirectoriesAreWalkedAndLinksAreNot) {
    m_tree.MakeFile("READONLY/X.TXT");
    m_tree.MakeFile("TOOLS/Y.TXT");
    ASSERT_EQ(symlink(m_tree.Path("TOOLS").c_str(), m_tree.Path("LINK").c_str()), 0);
    chmod(m_tree.Path("READONLY").c_str(), 0555);
    const auto result = RunUnprivileged([this] {
        _find_t entry;
        // Checks the premise before the walk: mode 0555 has to show as both attribute bits at
        // once, 0x10 and 0x01, or the walk would not meet the combined value at all.
        const bool bReadOnly = _dos_findfirst("c:\\readonly", _A_SUBDIR, &entry) == 0 &&
                               entry.attrib == (_A_SUBDIR | _A_RDONLY);
        return bReadOnly && Walk("c:\\*.*") &&
               Recorded() == std::vector<std::string>{"X.TXT c:\\readonly\\", "Y.TXT c:\\tools\\"};
    });
    if (!result)
        GTEST_SKIP() << "cannot switch to an unprivileged user here";
    EXPECT_TRUE(*result) << "a 0x11 directory is entered; the link to TOOLS is not";
}

TEST_F(ScanDirectoryTest, TheOutcomeIsShownBeforeAndAfterTheSort) {
    m_tree.MakeFile("A/X.TXT");
    m_tree.MakeFile("B/X.TXT");
    m_tree.MakeFile("B/Y.TXT");
    ASSERT_TRUE(Walk("c:\\*.*"));
    m_log.m_arrEvents.clear();
    CStatusBarProgress progress(&m_bar);
    // The list is built between the two texts. X.TXT lies in A and B and counts as two duplicated
    // files; Y.TXT, found once, adds only to the names.
    CDriveSearch::ReportOutcome(TRUE, &m_doc, &progress);
    EXPECT_EQ(m_log.m_arrEvents,
              (Events{"Scan finished, starting sort", "2 file names found, 2 duplicated files"}));
    EXPECT_EQ(m_doc.m_listDuplicates.GetCount(), 2);

    m_log.m_arrEvents.clear();
    m_doc.ClearIndex();
    // After a cancelled walk one text is set and no sort is announced.
    CDriveSearch::ReportOutcome(FALSE, &m_doc, &progress);
    EXPECT_EQ(m_log.m_arrEvents, Events{"Scan terminated early"});
}

// A name's first file is looked at only once the list is built: one gone by then leaves its
// group, and a name left with one file is not listed.
TEST_F(ScanDirectoryTest, FilesGoneBeforeTheListIsBuiltAreLeftOutWhenLookedAtThen) {
    for (const char* pszFile : {"A/X.TXT", "B/X.TXT", "A/Y.TXT", "B/Y.TXT", "C/Y.TXT"})
        m_tree.MakeFile(pszFile, 2048);
    ASSERT_TRUE(Walk("c:\\*.*"));
    unlink(m_tree.Path("A/X.TXT").c_str());
    unlink(m_tree.Path("A/Y.TXT").c_str());
    m_doc.BuildDuplicateList();
    std::vector<std::string> arrListed;
    for (POSITION pos = m_doc.m_listDuplicates.GetHeadPosition(); pos;) {
        const auto* pInfo = static_cast<const CFileInfo*>(m_doc.m_listDuplicates.GetNext(pos));
        EXPECT_EQ(pInfo->m_lSize, 2048u);
        arrListed.push_back(std::string(pInfo->m_strName) + " " + std::string(pInfo->m_strPath));
    }
    EXPECT_EQ(arrListed, (std::vector<std::string>{"Y.TXT c:\\c\\", "Y.TXT c:\\b\\"}));
    // The name whose group went is still a name found.
    EXPECT_TRUE(m_doc.m_mapNames.Contains("X.TXT"));
    EXPECT_EQ(m_doc.m_mapNames.GetCount(), 2);
}

struct CancelCase {
    const char* pszName;
    int nCancelAt;
    BOOL bExpected;
    Events arrEvents;
};

class ScanDirectoryCancelTest : public ScanDirectoryTest,
                                public ::testing::WithParamInterface<CancelCase> {};

// The tree: A\B\C holding F.TXT, and E, an empty directory after A.
TEST_P(ScanDirectoryCancelTest, CancelIsNoticedWhereTheFlagIsTested) {
    m_tree.MakeFile("A/B/C/F.TXT");
    m_tree.MakeDir("E");
    EXPECT_EQ(Walk("c:\\*.*", GetParam().nCancelAt), GetParam().bExpected);
    EXPECT_EQ(m_log.m_arrEvents, GetParam().arrEvents);
    EXPECT_EQ(Recorded(), std::vector<std::string>{"F.TXT c:\\a\\b\\c\\"})
        << "the file is recorded before the flag is tested";
}

const char* const SEARCHING_A = "Searching c:\\a\\*.*...";
const char* const SEARCHING_B = "Searching c:\\a\\b\\*.*...";
const char* const SEARCHING_C = "Searching c:\\a\\b\\c\\*.*...";
const char* const SEARCHING_E = "Searching c:\\e\\*.*...";

// The directory that notices the cancel shows "Search cancelled" instead of its leaving text and
// message; those above it still show theirs. A cancel at 4 is noticed in C after F.TXT, one at 5
// in B when C returns. At 8, E has no entry after which to test the flag, so the root notices it
// once E is left. At 10 no test follows, and the walk counts as completed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScanDirectoryCancelTest,
    ::testing::Values(
        CancelCase{"InTheDeepestDirectory",
                   4,
                   FALSE,
                   {ROOT, "MSG", SEARCHING_A, "MSG", SEARCHING_B, "MSG", SEARCHING_C, "MSG",
                    "Search cancelled", SEARCHING_B, "MSG", SEARCHING_A, "MSG", ROOT, "MSG"}},
        CancelCase{"WhileLeavingADirectory",
                   5,
                   FALSE,
                   {ROOT, "MSG", SEARCHING_A, "MSG", SEARCHING_B, "MSG", SEARCHING_C, "MSG",
                    SEARCHING_C, "MSG", "Search cancelled", SEARCHING_A, "MSG", ROOT, "MSG"}},
        CancelCase{"InAnEmptyDirectoryIsNoticedByItsParent",
                   8,
                   FALSE,
                   {ROOT, "MSG", SEARCHING_A, "MSG", SEARCHING_B, "MSG", SEARCHING_C, "MSG",
                    SEARCHING_C, "MSG", SEARCHING_B, "MSG", SEARCHING_A, "MSG", SEARCHING_E, "MSG",
                    SEARCHING_E, "MSG", "Search cancelled"}},
        CancelCase{"WhileLeavingTheRootIsNotNoticed",
                   10,
                   TRUE,
                   {ROOT,        "MSG", SEARCHING_A, "MSG", SEARCHING_B, "MSG", SEARCHING_C, "MSG",
                    SEARCHING_C, "MSG", SEARCHING_B, "MSG", SEARCHING_A, "MSG", SEARCHING_E, "MSG",
                    SEARCHING_E, "MSG", ROOT,        "MSG"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.pszName); });

} // namespace
