#include "support/MainWindowFixture.h"

#include "RemoveSteps.h"
#include "dos/DriveTable.h"
#include "engine/FileInfo.h"
#include "res/Resource.h"
#include "support/ModalDriver.h"
#include "support/ServedTree.h"
#include "view/DeleteFileDlg.h"
#include "win/Keyboard.h"
#include "win/MessageQueue.h"
#include "win/WindowDisplay.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

class DeleteFilesTest : public CMainWindowFixture {
protected:
    void SetUp() override {
        CMainWindowFixture::SetUp();
        ShowMainWindow();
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
    // Highlights the entries whose "NAME dir" is in arrWanted, and only those.
    void Highlight(const std::vector<std::string>& arrWanted) {
        m_pDoc->m_nHighlighted = 0;
        for (POSITION pos = m_pDoc->m_listDuplicates.GetHeadPosition(); pos;) {
            auto* pInfo = static_cast<CFileInfo*>(m_pDoc->m_listDuplicates.GetNext(pos));
            const std::string strEntry =
                std::string(pInfo->m_strName) + " " + std::string(pInfo->m_strPath);
            const bool bWanted =
                std::find(arrWanted.begin(), arrWanted.end(), strEntry) != arrWanted.end();
            pInfo->m_bHighlighted = bWanted ? 0xFF : 0;
            m_pDoc->m_nHighlighted += bWanted ? 1 : 0;
        }
    }
    void Search(const std::string& strTable, const char* pszDrives) {
        DosSetDriveTable(strTable.c_str());
        m_pDoc->m_strDrives = pszDrives;
        m_pDoc->m_bDrivesSelected = TRUE;
        SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_SEARCH, 0);
    }
    // The text of the message box now shown, then OK.
    static void ReadMessageAndClickOk(QString& strMessage) {
        for (QWidget* pWidget : QApplication::allWidgets()) {
            auto* pLabel = qobject_cast<QLabel*>(pWidget);
            if (pLabel && pLabel->isVisible() && pLabel->window() == QApplication::activeWindow() &&
                pLabel->text().startsWith("Th"))
                strMessage = pLabel->text();
        }
        ClickButton("OK");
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
    void Write(const char* pszPath, const char* pszText) const {
        std::FILE* pFile = std::fopen(m_tree.Path(pszPath).c_str(), "w");
        ASSERT_NE(pFile, nullptr) << pszPath;
        std::fputs(pszText, pFile);
        std::fclose(pFile);
    }
    std::string Read(const char* pszPath) const {
        char achText[256] = {};
        if (std::FILE* pFile = std::fopen(m_tree.Path(pszPath).c_str(), "r")) {
            std::fread(achText, 1, sizeof achText - 1, pFile);
            std::fclose(pFile);
        }
        return achText;
    }
};

TEST_F(DeleteFilesTest, YesToAllDeletesTheRestWithoutAsking) {
    for (const char* pszPath : {"c/A/X.TXT", "c/B/X.TXT", "c/C/X.TXT"})
        m_tree.MakeFile(pszPath, 1);
    SearchAndHighlightAll("c=" + m_tree.Path("c"), "c\n");
    // One step for three files: a second question would find no step left and run into the
    // watchdog.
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
    // The list runs C, B, A, so Yes deletes the file in C, Cancel stops at B, and A is never
    // reached.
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
    DeleteFiles({[] { ClickButton("Yes To &All"); }, [&] { ReadMessageAndClickOk(strMessage); }});
    EXPECT_EQ(strMessage, "This is a read-only file or file not found:\nc:\\share\\x.txt");
    EXPECT_FALSE(Exists("c/SHARE/X.TXT"));
    // The d: entry comes first in the list and takes the file with it; the c: entry then fails and
    // stays, lower-cased and highlighted.
    EXPECT_EQ(Listed(), std::vector<std::string>{"*x.txt c:\\share\\"});
    EXPECT_EQ(m_pDoc->m_nHighlighted, 1);
}

TEST_F(DeleteFilesTest, OfTwoNamesDifferingInCaseOnlyTheHighlightedGoes) {
    m_tree.MakeFile("c/A/README.TXT", 1);
    m_tree.MakeFile("c/A/readme.txt", 2);
    m_tree.MakeFile("c/B/README.TXT", 3);
    Search("c=" + m_tree.Path("c"), "c\n");
    // In the walk's order the directory's entries sort by host name: README.TXT keeps its
    // name, readme.txt gets an alias; highlight the entry of c:\a\ named README.TXT.
    Highlight({"README.TXT c:\\a\\"});
    ASSERT_EQ(m_pDoc->m_nHighlighted, 1);
    DeleteFiles({[] { ClickButton("&Yes"); }});
    EXPECT_FALSE(Exists("c/A/README.TXT"));
    EXPECT_TRUE(Exists("c/A/readme.txt")) << "its case twin stays";
    EXPECT_TRUE(Exists("c/B/README.TXT"));
}

// One directory through two drive letters, holding case twins: once X.TXT is gone, x.txt
// takes its plain name, and the second highlighted entry, the same file again, must not
// delete it.
TEST_F(DeleteFilesTest, TheSameFileTwiceDeletesItOnceAndNotItsCaseTwin) {
    m_tree.MakeFile("c/d/X.TXT", 1);
    m_tree.MakeFile("c/d/x.txt", 2);
    Search("c=" + m_tree.Path("c") + ";d=" + m_tree.Path("c/d"), "c\nd\n");
    Highlight({"X.TXT c:\\d\\", "X.TXT d:\\"});
    ASSERT_EQ(m_pDoc->m_nHighlighted, 2);
    QString strMessage;
    // The first deletion succeeds; for the second entry the file has gone, so the message box
    // comes up and that entry alone stays highlighted.
    DeleteFiles({[] { ClickButton("Yes To &All"); }, [&] { ReadMessageAndClickOk(strMessage); }});
    EXPECT_FALSE(Exists("c/d/X.TXT"));
    EXPECT_TRUE(Exists("c/d/x.txt")) << "the file nobody highlighted";
    EXPECT_TRUE(strMessage.startsWith("This is a read-only file or file not found:\n"));
    EXPECT_EQ(m_pDoc->m_nHighlighted, 1);
}

// A file made after the search takes the listed file's plain name: the delete fails and the
// entry stays, highlighted.
TEST_F(DeleteFilesTest, AFileMadeSinceTheSearchIsNotDeletedInsteadOfTheListedOne) {
    m_tree.MakeFile("c/A/readme.txt", 1);
    m_tree.MakeFile("c/B/README.TXT", 2);
    Search("c=" + m_tree.Path("c"), "c\n");
    m_tree.MakeFile("c/A/README.TXT", 3);
    // This entry stands for the file readme.txt, which the list holds in capitals.
    Highlight({"README.TXT c:\\a\\"});
    QString strMessage;
    DeleteFiles({[] { ClickButton("&Yes"); }, [&] { ReadMessageAndClickOk(strMessage); }});
    EXPECT_EQ(strMessage, "This is a read-only file or file not found:\nc:\\a\\readme.txt");
    EXPECT_TRUE(Exists("c/A/README.TXT") && Exists("c/A/readme.txt"));
    EXPECT_EQ(m_pDoc->m_nHighlighted, 1);
    EXPECT_EQ(Listed().size(), 2u);
}

TEST_F(DeleteFilesTest, EntriesNotHighlightedAreLeftAsTheyWere) {
    for (const char* pszPath : {"c/A/X.TXT", "c/B/X.TXT", "c/C/X.TXT"})
        m_tree.MakeFile(pszPath, 1);
    Search("c=" + m_tree.Path("c"), "c\n");
    Highlight({"X.TXT c:\\b\\"});
    // Answering No keeps the file and the highlight, but the entry asked about is lower-cased all
    // the same.
    DeleteFiles({[] { ClickButton("&No"); }});
    EXPECT_EQ(Listed(),
              (std::vector<std::string>{"X.TXT c:\\c\\", "*x.txt c:\\b\\", "X.TXT c:\\a\\"}))
        << "only the highlighted entry is lower-cased";
    EXPECT_TRUE(Exists("c/A/X.TXT") && Exists("c/B/X.TXT") && Exists("c/C/X.TXT"));
}

// The texts of the labels the dialog now shows, top to bottom.
std::vector<std::string> ShownLabels() {
    // Pairs sort by their first part, so the label's height in the window orders the texts; labels
    // at equal height would sort by text.
    std::vector<std::pair<int, std::string>> arrLabels;
    for (QWidget* pWidget : QApplication::allWidgets()) {
        auto* pLabel = qobject_cast<QLabel*>(pWidget);
        if (pLabel && pLabel->isVisible() && pLabel->window() == QApplication::activeWindow())
            arrLabels.emplace_back(pLabel->mapTo(pLabel->window(), QPoint()).y(),
                                   pLabel->accessibleName().toStdString());
    }
    std::sort(arrLabels.begin(), arrLabels.end());
    std::vector<std::string> arrTexts;
    arrTexts.reserve(arrLabels.size());
    for (const auto& label : arrLabels)
        arrTexts.push_back(label.second);
    return arrTexts;
}

// The host path shows on a line of its own under the DOS path exactly when the DOS path does
// not say it; the buttons and their order stay.
TEST_F(DeleteFilesTest, TheDialogShowsTheHostPathWhereTheDosPathDoesNotSayIt) {
    m_tree.MakeFile("c/Long Directory/X.TXT", 1);
    m_tree.MakeFile("c/B/X.TXT", 2);
    Search("c=" + m_tree.Path("c"), "c\n");
    // The test does not know the alias of the long directory, so it finds the entry by the tilde
    // the alias begins with and hands on the full text as the key.
    for (const std::string& strEntry : Listed()) {
        if (strEntry.starts_with("X.TXT c:\\~"))
            Highlight({strEntry});
    }
    ASSERT_EQ(m_pDoc->m_nHighlighted, 1);
    std::vector<std::string> arrShown;
    // The labels are gathered inside the step, because the dialog has closed by the time the
    // command returns.
    DeleteFiles({WhenDialogActive([&] {
        arrShown = ShownLabels();
        ClickButton("&No");
    })});
    ASSERT_EQ(arrShown.size(), 3u) << ::testing::PrintToString(arrShown);
    EXPECT_EQ(arrShown[0], "Delete File:");
    EXPECT_TRUE(arrShown[1].starts_with("c:\\~")) << arrShown[1];
    EXPECT_EQ(arrShown[2], m_tree.Path("c/Long Directory/X.TXT"));

    // The drive letter, the kind of slash and the case make no difference: d:\dos\readme.txt says
    // /DOS/README.TXT. A leading /srv/data does, and so does an alias in place of c++. An empty
    // host path adds no line.
    const struct {
        const char* m_pszDos;
        const char* m_pszHost;
        bool m_bShown;
    } arrCases[] = {
        {"c:\\dos\\readme.txt", "/dos/readme.txt", false},
        {"d:\\dos\\readme.txt", "/DOS/README.TXT", false},
        {"c:\\dos\\readme.txt", "/srv/data/dos/readme.txt", true},
        {"c:\\c~ebohq6\\12\\algo.h", "/c++/12/algo.h", true},
        {"c:\\dos\\readme.txt", "", false},
    };
    for (const auto& row : arrCases) {
        CDeleteFileDlg dlg;
        dlg.m_strFileName = row.m_pszDos;
        dlg.m_strHostPath = row.m_pszHost;
        EXPECT_EQ(CDeleteFileDlg::HostPathDiffers(dlg.m_strFileName, dlg.m_strHostPath) != FALSE,
                  row.m_bShown)
            << row.m_pszDos << " " << row.m_pszHost;
        CModalDriver driver({WhenDialogActive([&] {
            arrShown = ShownLabels();
            ClickButton("&Cancel");
        })});
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        std::vector<std::string> arrExpected = {"Delete File:", row.m_pszDos};
        if (row.m_bShown)
            arrExpected.push_back(row.m_pszHost);
        EXPECT_EQ(arrShown, arrExpected) << row.m_pszDos << " " << row.m_pszHost;
    }
}

// A host path too long for one line shows whole over as many lines as it takes, each within
// the dialog; the dialog grows downwards and the buttons keep their places above its bottom.
TEST_F(DeleteFilesTest, ALongHostPathShowsWholeAndTheDialogGrowsToHoldIt) {
    struct CLook {
        QString m_strHost;    // the host path's lines joined, empty when not shown
        QString m_strToolTip; // the host path's tooltip
        bool m_bLinesFit = true;
        int m_nGapAbove = 0; // from the host path's last line to the buttons
        int m_nYesFromBottom = 0;
        int m_nHeight = 0;
    };
    const auto Look = [](const char* pszHost) {
        CDeleteFileDlg dlg;
        dlg.m_strFileName = "c:\\~abcdefg\\x.txt";
        dlg.m_strHostPath = pszHost;
        CLook look;
        CModalDriver driver({WhenDialogActive([&] {
            QWidget* pDialog = QApplication::activeWindow();
            QWidget* pYes = nullptr;
            for (auto* pButton : pDialog->findChildren<QPushButton*>())
                pYes = pButton->text() == "&Yes" ? pButton : pYes;
            const QRect rcYes(pYes->mapTo(pDialog, QPoint(0, 0)), pYes->size());
            look.m_nYesFromBottom = pDialog->height() - rcYes.top();
            look.m_nHeight = pDialog->height();
            for (auto* pLabel : pDialog->findChildren<QLabel*>()) {
                if (!pLabel->isVisible() || !pLabel->text().startsWith("/"))
                    continue;
                look.m_strHost = pLabel->text();
                look.m_strToolTip = pLabel->toolTip();
                const QRect rc(pLabel->mapTo(pDialog, QPoint(0, 0)), pLabel->size());
                look.m_nGapAbove = rcYes.top() - rc.bottom();
                const QStringList arrLines = pLabel->text().split(u'\n');
                for (const QString& strLine : arrLines) {
                    const int nWidth = pLabel->fontMetrics().horizontalAdvance(strLine);
                    look.m_bLinesFit = look.m_bLinesFit && rc.left() + nWidth <= pDialog->width();
                }
                look.m_bLinesFit = look.m_bLinesFit &&
                                   rc.height() >= arrLines.size() * pLabel->fontMetrics().height();
            }
            ClickButton("&Cancel");
        })});
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        return look;
    };
    const std::string strLong = "/srv/" + std::string(120, 'a') + "/some rather long directory/" +
                                std::string(90, 'b') + "/x.txt";
    const CLook shortPath = Look("/srv/x.txt");
    const CLook longPath = Look(strLong.c_str());
    EXPECT_EQ(shortPath.m_strHost, "/srv/x.txt");
    EXPECT_GT(longPath.m_strHost.count(u'\n'), 1) << "not wrapped";
    EXPECT_EQ(QString(longPath.m_strHost).remove(u'\n'), QString::fromStdString(strLong));
    EXPECT_EQ(longPath.m_strToolTip, QString::fromStdString(strLong));
    EXPECT_TRUE(longPath.m_bLinesFit);
    EXPECT_GT(longPath.m_nGapAbove, 0) << "the last line reaches the buttons";
    EXPECT_GT(longPath.m_nHeight, shortPath.m_nHeight);
    EXPECT_EQ(longPath.m_nYesFromBottom, shortPath.m_nYesFromBottom);
}

// On a drive that sshfs mounts: served/a/X.TXT and served/b/X.TXT searched as drive c, the first
// highlighted. Skipped where the tree cannot be served here.
class DeleteServedFileTest : public DeleteFilesTest {
protected:
    void SetUp() override {
        DeleteFilesTest::SetUp();
        m_tree.MakeFile("served/b/X.TXT", 1);
        m_tree.MakeDir("served/a");
        Write("served/a/X.TXT", "listed");
        m_tree.MakeDir("mount");
        m_pServed = std::make_unique<CServedTree>(m_tree.Path("served"), m_tree.Path("mount"));
        if (!m_pServed->WhyNot().empty())
            GTEST_SKIP() << m_pServed->WhyNot();
        Search("c=" + m_tree.Path("mount"), "c\n");
        Highlight({"X.TXT c:\\a\\"});
        ASSERT_EQ(m_pDoc->m_nHighlighted, 1);
    }
    void TearDown() override {
        // The table holds the drive's root open: it lets go of the mount before the mount goes.
        DosSetDriveTable("");
        m_pServed.reset();
        DeleteFilesTest::TearDown();
    }

    std::unique_ptr<CServedTree> m_pServed;
};

// The listed file is replaced on the server while the Delete File dialog asks about it. The
// dialog says that the drive cannot tell a file from a copy of it; Yes deletes nothing, as the
// replacement has another size, and says so.
TEST_F(DeleteServedFileTest, TheDialogWarnsAndAReplacementIsNotDeleted) {
    std::vector<std::string> arrShown;
    QString strMessage;
    DeleteFiles({WhenDialogActive([&] {
                     arrShown = ShownLabels();
                     ASSERT_EQ(unlink(m_tree.Path("served/a/X.TXT").c_str()), 0);
                     Write("served/a/X.TXT", "NEW DATA written on the server");
                     ClickButton("&Yes");
                 }),
                 // The delete waits for the server on a thread of the layer: the box comes later.
                 AnswerBoxStep(&strMessage, "OK")});
    EXPECT_EQ(arrShown, (std::vector<std::string>{
                            "Delete File:", "c:\\a\\x.txt", m_tree.Path("mount/a/X.TXT"),
                            "This drive cannot tell a file from a copy of it with the same size "
                            "and time."}));
    EXPECT_EQ(strMessage, "This is a read-only file or file not found:\nc:\\a\\x.txt|");
    EXPECT_EQ(Read("served/a/X.TXT"), "NEW DATA written on the server");
    EXPECT_EQ(m_pDoc->m_nHighlighted, 1);
    EXPECT_EQ(Listed().size(), 2u);
}

// The user answers Yes, and the drive's server stops answering before the file goes: a quarter
// of a second later the status line says the drive is waited for, Esc stops waiting for the
// file, which is said and stays listed; once the server answers again, the file is still there.
TEST_F(DeleteServedFileTest, EscStopsWaitingForADriveThatDoesNotAnswerAndTheFileStays) {
    QString strMessage;
    DeleteFiles({WhenDialogActive([&] {
                     m_pServed->Signal("STOP");
                     ClickButton("&Yes");
                     // Taken once the delete has waited long enough to be noticed.
                     PostMessage(m_pFrame->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 1);
                 }),
                 AnswerBoxStep(&strMessage, "OK")});
    m_pServed->Signal("CONT");
    EXPECT_EQ(strMessage, "The drive of this file does not answer, and Twinscan stopped waiting "
                          "for it:\nc:\\a\\x.txt\nThe file stays as it was, unless the drive "
                          "still deletes it once it answers.|");
    EXPECT_EQ(m_pDoc->m_nHighlighted, 1);
    EXPECT_EQ(Listed().size(), 2u);
    EXPECT_EQ(Read("served/a/X.TXT"), "listed");
}

// The file found under the listed name is not the listed one, and before it can go back another
// file takes the name: the message says so and where the file now is.
TEST_F(DeleteFilesTest, AFileThatCannotBePutBackIsSaidWhereItIs) {
    m_tree.MakeFile("c/A/X.TXT", 1);
    m_tree.MakeFile("c/B/X.TXT", 1);
    m_tree.MakeFile("other", 2);
    Search("c=" + m_tree.Path("c"), "c\n");
    Highlight({"X.TXT c:\\a\\"});
    std::string strAside;
    DosSetRemoveStepHandler([&](ERemoveStep nStep, int fdDir, const char* pszName) {
        if (nStep != ERemoveStep::MovedAside)
            return;
        EXPECT_EQ(renameat(AT_FDCWD, m_tree.Path("other").c_str(), fdDir, pszName), 0);
        Write("c/A/X.TXT", "taken");
        strAside = pszName;
    });
    QString strMessage;
    DeleteFiles({[] { ClickButton("&Yes"); }, [&] { ReadMessageAndClickOk(strMessage); }});
    DosSetRemoveStepHandler({});
    const QString strFirst =
        "The file found at this path is not the one listed and could not be put back:\n"
        "c:\\a\\x.txt\nIt is now\n";
    ASSERT_TRUE(strMessage.startsWith(strFirst)) << strMessage.toStdString();
    const std::string strLeftAt = strMessage.mid(strFirst.size()).toStdString();
    EXPECT_TRUE(strLeftAt.starts_with(m_tree.Path("c/A/"))) << strLeftAt;
    struct stat stLeft;
    EXPECT_TRUE(stat(strLeftAt.c_str(), &stLeft) == 0 && stLeft.st_size == 2) << strLeftAt;
    EXPECT_EQ(Read("c/A/X.TXT"), "taken");
    EXPECT_EQ(m_pDoc->m_nHighlighted, 1);
}

TEST_F(DeleteFilesTest, ClosingDuringASearchCancelsItAndClosesAfterwards) {
    m_tree.MakeFile("c/A/X.TXT", 1);
    DosSetDriveTable(("c=" + m_tree.Path("c")).c_str());
    m_pDoc->m_strDrives = "c\n";
    m_pDoc->m_bDrivesSelected = TRUE;
    // Posting only queues the close, while SendMessage starts the search at once, so WM_CLOSE is
    // already waiting when the search begins. The search has to notice it while running to end
    // early, and the window goes only when Pump handles what is left.
    PostMessage(m_pFrame->GetSafeHwnd(), WM_CLOSE, 0, 0);
    SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_SEARCH, 0);
    ASSERT_NE(m_app.m_pMainWnd, nullptr) << "the window waited for the search";
    EXPECT_STREQ(Pane(0), "Scan terminated early");
    Pump();
    EXPECT_EQ(m_app.m_pMainWnd, nullptr) << "and closed once it had unwound";
}

} // namespace
