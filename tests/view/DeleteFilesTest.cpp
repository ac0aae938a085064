#include "support/MainWindowFixture.h"

#include "doc/FileInfo.h"
#include "dos/DriveTable.h"
#include "res/Resource.h"
#include "support/ModalDriver.h"
#include "win/MessageQueue.h"
#include "win/WindowDisplay.h"

#include <QApplication>
#include <QLabel>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

class DeleteFilesTest : public CMainWindowFixture {
protected:
    void SetUp() override {
        CMainWindowFixture::SetUp();
        ShowWindow(m_pFrame->GetSafeHwnd(), SW_SHOW);
        Pump();
    }
    void TearDown() override {
        CMainWindowFixture::TearDown();
        DosReloadDriveTable();
    }

    // Searches the drives of the table and highlights every entry of the list.
    void SearchAndHighlightAll(const std::string& strTable, const char* pszDrives) {
        DosSetDriveTable(strTable.c_str());
        m_pDoc->m_strDrives = pszDrives;
        m_pDoc->m_bDrivesSelected = TRUE;
        SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_SEARCH, 0);
        for (POSITION pos = m_pDoc->m_listDuplicates.GetHeadPosition(); pos;)
            static_cast<CFileInfo*>(m_pDoc->m_listDuplicates.GetNext(pos))->m_bHighlighted = 0xFF;
        m_pDoc->m_nHighlighted = m_pDoc->m_listDuplicates.GetCount();
    }
    // Runs Delete Files with the dialogs answered by the steps.
    void DeleteFiles(std::vector<CModalDriver::Step> arrSteps) {
        CModalDriver driver(std::move(arrSteps));
        SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_DELETE_FILES, 0);
        EXPECT_TRUE(driver.StepsDone());
        EXPECT_FALSE(driver.WatchdogFired()) << "a dialog more than the steps answer";
    }
    bool Exists(const char* pszPath) const {
        return access(m_tree.Path(pszPath).c_str(), F_OK) == 0;
    }
};

TEST_F(DeleteFilesTest, YesToAllDeletesTheRestWithoutAsking) {
    for (const char* pszPath : {"c/A/X.TXT", "c/B/X.TXT", "c/C/X.TXT"})
        m_tree.MakeFile(pszPath, 1);
    SearchAndHighlightAll("c=" + m_tree.Path("c"), "c\n");
    DeleteFiles({[] { ClickButton("Yes To &All"); }});
    EXPECT_FALSE(Exists("c/A/X.TXT") || Exists("c/B/X.TXT") || Exists("c/C/X.TXT"));
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(m_pDoc->m_nHighlighted, 0);
    EXPECT_FALSE(MenuItemEnabled(ID_FILE_DELETE_FILES));
}

TEST_F(DeleteFilesTest, CancelEndsTheCommandAndLeavesTheRestAsItWas) {
    for (const char* pszPath : {"c/A/X.TXT", "c/B/X.TXT", "c/C/X.TXT"})
        m_tree.MakeFile(pszPath, 1);
    SearchAndHighlightAll("c=" + m_tree.Path("c"), "c\n");
    DeleteFiles({[] { ClickButton("&Yes"); }, [] { ClickButton("&Cancel"); }});
    EXPECT_FALSE(Exists("c/C/X.TXT"));
    EXPECT_TRUE(Exists("c/B/X.TXT") && Exists("c/A/X.TXT"));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"*x.txt c:\\b\\", "*X.TXT c:\\a\\"}))
        << "the one answered Cancel is lower-cased, the one never asked is not";
    EXPECT_EQ(m_pDoc->m_nHighlighted, 2);
}

TEST_F(DeleteFilesTest, AFileThatCannotBeDeletedIsReportedAndKept) {
    // The same directory through two drive letters: the second deletion finds nothing.
    m_tree.MakeFile("c/SHARE/X.TXT", 1);
    SearchAndHighlightAll("c=" + m_tree.Path("c") + ";d=" + m_tree.Path("c"), "c\nd\n");
    ASSERT_EQ(Listed().size(), 2u);
    QString strMessage;
    DeleteFiles({[] { ClickButton("Yes To &All"); },
                 [&] {
                     for (QWidget* pWidget : QApplication::allWidgets()) {
                         auto* pLabel = qobject_cast<QLabel*>(pWidget);
                         if (pLabel && pLabel->isVisible() && pLabel->text().startsWith("This"))
                             strMessage = pLabel->text();
                     }
                     ClickButton("OK");
                 }});
    EXPECT_EQ(strMessage, "This is a read-only file or file not found:\nc:\\share\\x.txt");
    EXPECT_FALSE(Exists("c/SHARE/X.TXT"));
    EXPECT_EQ(Listed(), std::vector<std::string>{"*x.txt c:\\share\\"});
    EXPECT_EQ(m_pDoc->m_nHighlighted, 1);
}

TEST_F(DeleteFilesTest, OfTwoNamesDifferingInCaseOnlyTheHighlightedGoes) {
    m_tree.MakeFile("c/A/README.TXT", 1);
    m_tree.MakeFile("c/A/readme.txt", 2);
    m_tree.MakeFile("c/B/README.TXT", 3);
    DosSetDriveTable(("c=" + m_tree.Path("c")).c_str());
    m_pDoc->m_strDrives = "c\n";
    m_pDoc->m_bDrivesSelected = TRUE;
    SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_SEARCH, 0);
    // In the walk's order the directory's entries sort by host name: README.TXT keeps its
    // name, readme.txt gets an alias; highlight the entry of c:\a\ named README.TXT.
    for (POSITION pos = m_pDoc->m_listDuplicates.GetHeadPosition(); pos;) {
        auto* pInfo = static_cast<CFileInfo*>(m_pDoc->m_listDuplicates.GetNext(pos));
        if (pInfo->m_strPath == "c:\\a\\" && pInfo->m_strName == "README.TXT") {
            pInfo->m_bHighlighted = 0xFF;
            m_pDoc->m_nHighlighted = 1;
        }
    }
    ASSERT_EQ(m_pDoc->m_nHighlighted, 1);
    DeleteFiles({[] { ClickButton("&Yes"); }});
    EXPECT_FALSE(Exists("c/A/README.TXT"));
    EXPECT_TRUE(Exists("c/A/readme.txt")) << "its case twin stays";
    EXPECT_TRUE(Exists("c/B/README.TXT"));
}

TEST_F(DeleteFilesTest, ClosingDuringASearchCancelsItAndClosesAfterwards) {
    m_tree.MakeFile("c/A/X.TXT", 1);
    DosSetDriveTable(("c=" + m_tree.Path("c")).c_str());
    m_pDoc->m_strDrives = "c\n";
    m_pDoc->m_bDrivesSelected = TRUE;
    PostMessage(m_pFrame->GetSafeHwnd(), WM_CLOSE, 0, 0);
    SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_SEARCH, 0);
    ASSERT_NE(m_app.m_pMainWnd, nullptr) << "the window waited for the search";
    EXPECT_STREQ(Pane(0), "Scan terminated early");
    Pump();
    EXPECT_EQ(m_app.m_pMainWnd, nullptr) << "and closed once it had unwound";
}

} // namespace
