// Resting the mouse on an entry of the list: the tooltip names the file's host path.
#include "support/MainWindowFixture.h"

#include "afx/View.h"
#include "dos/DriveTable.h"
#include "dos/ShortName.h"
#include "engine/FileInfo.h"
#include "res/Resource.h"
#include "support/ProcessThreads.h"
#include "support/ServedTree.h"
#include "view/TwinlyView.h"
#include "win/MessageQueue.h"
#include "win/ToolTip.h"
#include "win/WindowDisplay.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QHelpEvent>
#include <QWidget>

#include <cctype>
#include <chrono>
#include <string>
#include <unistd.h>

namespace {

// The alias a long name gets in a directory where no other name competes for it, as the list
// shows it.
std::string AliasOf(const char* pszName) {
    char szAlias[CShortName::MAX_LENGTH + 1];
    CShortName::MakeAlias(pszName, 0, szAlias);
    std::string strAlias = szAlias;
    for (char& ch : strAlias)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return strAlias;
}

class EntryToolTipTest : public CMainWindowFixture {
protected:
    void SetUp() override {
        CMainWindowFixture::SetUp();
        ShowWindow(m_pFrame->GetSafeHwnd(), SW_SHOW);
        m_pView = static_cast<CTwinlyView*>(m_pFrame->GetActiveView());
        Pump();
    }

    // Searches drive c and draws the list, so that lines have a height.
    void Search(const std::string& strRoot) {
        DosSetDriveTable(("c=" + strRoot).c_str());
        m_pDoc->m_strDrives = "c\n";
        m_pDoc->m_bDrivesSelected = TRUE;
        SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_SEARCH, 0);
        UpdateWindow(m_pView->GetSafeHwnd());
        QApplication::processEvents();
        Pump();
        ASSERT_GT(m_pView->m_tm.tmHeight, 0);
    }
    // The line of the entry "NAME dir" (as Listed() gives it).
    int LineOf(const std::string& strEntry) const {
        const std::vector<std::string> arrListed = Listed();
        for (std::size_t i = 0; i < arrListed.size(); ++i) {
            if (arrListed[i] == strEntry)
                return static_cast<int>(i);
        }
        ADD_FAILURE() << "not listed: " << strEntry;
        return -1;
    }
    // Rests the mouse on the middle of line nLine as Qt reports it, and reads the tooltip.
    std::string HoverOnLine(int nLine) {
        QWidget* pClient = HostClientWidget(m_pView->GetSafeHwnd());
        const QPoint pt(40, nLine * m_pView->m_tm.tmHeight + m_pView->m_tm.tmHeight / 2);
        QHelpEvent event(QEvent::ToolTip, pt, pClient->mapToGlobal(pt));
        QApplication::sendEvent(pClient, &event);
        Pump();
        char szText[4096];
        GetToolTipText(szText, sizeof szText);
        return szText;
    }

    CTwinlyView* m_pView = nullptr;
};

TEST_F(EntryToolTipTest, NamesTheHostFileOfAnAliasAPlainEntryOrSaysItHasGone) {
    m_tree.MakeFile("c/usr/include/c++/12/bits/algo.h", 1);
    m_tree.MakeFile("c/usr/include/ALGO.H", 2);
    m_tree.MakeFile("c/DOS/README.TXT", 3);
    m_tree.MakeFile("c/UTIL/README.TXT", 4);
    Search(m_tree.Path("c"));
    const std::vector<std::string> arrBefore = Listed();
    EXPECT_EQ(HoverOnLine(static_cast<int>(arrBefore.size()) + 1), "") << "below the list";
    EXPECT_EQ(HoverOnLine(LineOf("ALGO.H c:\\usr\\include\\")),
              m_tree.Path("c/usr/include/ALGO.H"));
    const std::string strAliasTip =
        HoverOnLine(LineOf("ALGO.H c:\\usr\\include\\" + AliasOf("c++") + "\\12\\bits\\"));
    EXPECT_EQ(strAliasTip, m_tree.Path("c/usr/include/c++/12/bits/algo.h"));
    EXPECT_EQ(HoverOnLine(LineOf("README.TXT c:\\dos\\")), m_tree.Path("c/DOS/README.TXT"));
    ASSERT_EQ(unlink(m_tree.Path("c/DOS/README.TXT").c_str()), 0);
    EXPECT_EQ(
        HoverOnLine(LineOf("README.TXT c:\\dos\\")),
        "This file is no longer there as listed: moved, replaced, written to or deleted since the "
        "search");
    EXPECT_EQ(Listed(), arrBefore) << "resting changes no highlight";
    EXPECT_EQ(m_pDoc->m_nHighlighted, 0);
}

// A drive whose server stops: a hover says the drive does not answer; while that look still
// waits for the server, the next hover says so at once and leaves no further thread waiting;
// once the server answers, a hover names the file again.
TEST_F(EntryToolTipTest, AStoppedDriveIsLookedAtOneHoverAtATime) {
    m_tree.MakeFile("served/A/X.TXT", 1);
    m_tree.MakeFile("served/B/X.TXT", 2);
    m_tree.MakeDir("mount");
    const CServedTree served(m_tree.Path("served"), m_tree.Path("mount"));
    if (!served.WhyNot().empty())
        GTEST_SKIP() << served.WhyNot();
    Search(m_tree.Path("mount"));
    const int nLine = LineOf("X.TXT c:\\a\\");
    const std::string strHost = m_tree.Path("mount/A/X.TXT");
    EXPECT_EQ(HoverOnLine(nLine), strHost);
    served.Signal("STOP");
    const std::string strNotAnswering = HoverOnLine(nLine);
    EXPECT_NE(strNotAnswering.find("does not answer"), std::string::npos) << strNotAnswering;
    const std::size_t nThreads = CountThreads();
    EXPECT_EQ(HoverOnLine(nLine), strNotAnswering);
    EXPECT_EQ(CountThreads(), nThreads) << "no second look waits for the server";
    served.Signal("CONT");
    // A bound for a server that never answers, not a time the test depends on.
    const auto tGiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string strTip;
    while ((strTip = HoverOnLine(nLine)) != strHost && std::chrono::steady_clock::now() < tGiveUp) {
    }
    EXPECT_EQ(strTip, strHost);
}

} // namespace
