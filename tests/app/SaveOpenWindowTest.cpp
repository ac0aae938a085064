// Save File List, Save and Open from the running window, through the file dialogs.
#include "support/MainWindowFixture.h"

#include "dos/DriveTable.h"
#include "res/Resource.h"
#include "support/ModalDriver.h"
#include "win/Help.h"
#include "win/MessageQueue.h"
#include "win/WindowDisplay.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Read(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

QFileDialog* VisibleFileDialog() {
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (auto* pDialog = qobject_cast<QFileDialog*>(pWidget); pDialog && pDialog->isVisible())
            return pDialog;
    }
    return nullptr;
}

// What the dialog showed when it came up.
struct CSeen {
    QString m_strTitle;
    QString m_strName;
    QString m_strDirectory;
    QStringList m_arrTypes;
    int m_nDialogs = 0;
};

// A step that notes what the file dialog shows, then types the name and presses Enter (or,
// for an empty name, cancels).
CModalDriver::Step Answer(CSeen* pSeen, const std::string& strName) {
    return [pSeen, strName] {
        QFileDialog* pDialog = VisibleFileDialog();
        ASSERT_NE(pDialog, nullptr) << "no file dialog";
        auto* pEdit = pDialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(pEdit, nullptr);
        pSeen->m_strTitle = pDialog->windowTitle();
        pSeen->m_strName = pEdit->text();
        pSeen->m_strDirectory = pDialog->directory().absolutePath();
        pSeen->m_arrTypes = pDialog->nameFilters();
        ++pSeen->m_nDialogs;
        if (strName.empty()) {
            pDialog->reject();
            return;
        }
        // As a user types: into the name field, which takes the file out of the list's selection.
        pEdit->setFocus();
        for (QAbstractItemView* pView : pDialog->findChildren<QAbstractItemView*>())
            pView->clearSelection();
        pEdit->setText(QString::fromStdString(strName));
        // Later, so a question the dialog asks runs its loop outside this step.
        QTimer::singleShot(0, pEdit, [pEdit] { QTest::keyClick(pEdit, Qt::Key_Return); });
    };
}

class SaveOpenWindowTest : public CMainWindowFixture {
protected:
    void SetUp() override {
        CMainWindowFixture::SetUp();
        for (const char* pszPath : {"tree/A/X.TXT", "tree/B/X.TXT"})
            m_tree.MakeFile(pszPath, 100);
        m_tree.MakeDir("lists");
        DosSetDriveTable(("c=" + m_tree.Path("tree")).c_str());
        ShowMainWindow();
    }

    void Search() {
        m_pDoc->m_strDrives = "c\n";
        m_pDoc->m_bDrivesSelected = TRUE;
        SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_SEARCH, 0);
        ASSERT_EQ(m_pDoc->m_listDuplicates.GetCount(), 2);
    }

    // Sends the command with the driver's steps answering what it opens; bStepsRun false when
    // the steps only stand guard against a dialog that should not come.
    void Run(UINT nID, std::vector<CModalDriver::Step> arrSteps, bool bStepsRun = true) {
        {
            CModalDriver driver(std::move(arrSteps));
            SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, nID, 0);
            EXPECT_EQ(driver.StepsDone(), bStepsRun) << nID;
            EXPECT_FALSE(driver.WatchdogFired()) << nID;
        }
        Pump();
    }

    std::string m_strList = m_tree.Path("lists/dups.txt");
};

TEST_F(SaveOpenWindowTest, SaveFileListProposesANameAndTheDocumentTakesThePath) {
    Search();
    CSeen seen;
    Run(ID_FILE_SAVE_AS, {Answer(&seen, m_strList)});
    EXPECT_EQ(seen.m_strTitle, "File Save As");
    EXPECT_EQ(seen.m_strName, "RARUDUR.");
    EXPECT_EQ(seen.m_arrTypes, QStringList{"All Files (*.*)"});
    EXPECT_EQ(Read(m_strList).substr(0, 17), std::string("\x02\x00\xFF\xFF\x01\x00\x09\x00"
                                                         "CFileInfo",
                                                         17));
    EXPECT_STREQ(Caption(), "Twinscan 2.0 - DUPS.TXT");
    EXPECT_STREQ(m_app.GetRecentFile(0), m_strList.c_str());

    // The next one proposes the path; choosing an existing file asks first.
    QString strQuestion;
    const std::string strOther = m_tree.Path("lists/other.lst");
    std::ofstream(strOther) << "old";
    Run(ID_FILE_SAVE_AS, {Answer(&seen, strOther), AnswerBoxStep(&strQuestion, "&Yes")});
    EXPECT_EQ(seen.m_strName, "dups.txt");
    EXPECT_EQ(seen.m_strDirectory.toStdString(), m_tree.Path("lists"));
    EXPECT_TRUE(strQuestion.contains("already exists")) << strQuestion.toStdString();
    EXPECT_EQ(Read(strOther), Read(m_strList));
    EXPECT_STREQ(Caption(), "Twinscan 2.0 - OTHER.LST");
    EXPECT_STREQ(m_app.GetRecentFile(1), m_strList.c_str());

    // A directory that does not exist is refused in the dialog, which stays open.
    QString strWarning;
    Run(ID_FILE_SAVE_AS, {Answer(&seen, m_tree.Path("none/x.lst")),
                          AnswerBoxStep(&strWarning, "OK"), Answer(&seen, "")});
    EXPECT_TRUE(strWarning.contains("Path does not exist")) << strWarning.toStdString();
    EXPECT_STREQ(Caption(), "Twinscan 2.0 - OTHER.LST");

    SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_NEW, 0);
    Pump();
    EXPECT_STREQ(Caption(), "Twinscan 2.0 - RARUDUR.EXE");
    EXPECT_TRUE(m_pDoc->GetPathName().IsEmpty());
    EXPECT_EQ(m_pDoc->m_listDuplicates.GetCount(), 2);
}

TEST_F(SaveOpenWindowTest, SaveWritesTheOwnPathOnlyWhileItMayBeWritten) {
    Search();
    CSeen seen;
    Run(ID_FILE_SAVE, {Answer(&seen, m_strList)});
    EXPECT_EQ(seen.m_nDialogs, 1) << "no path yet: Save is Save As";
    const std::string strSaved = Read(m_strList);
    std::ofstream(m_strList) << "changed";
    Run(ID_FILE_SAVE, {Answer(&seen, "")}, false);
    EXPECT_EQ(seen.m_nDialogs, 1) << "no dialog for the own path";
    EXPECT_EQ(Read(m_strList), strSaved);

    chmod(m_strList.c_str(), 0444);
    Run(ID_FILE_SAVE, {Answer(&seen, "")});
    EXPECT_EQ(seen.m_nDialogs, 2) << "a read-only file is asked about";
    unlink(m_strList.c_str());
    Run(ID_FILE_SAVE, {Answer(&seen, "")});
    EXPECT_EQ(seen.m_nDialogs, 3) << "a file gone is asked about";
    EXPECT_STREQ(m_pDoc->GetPathName(), m_strList.c_str()) << "cancelled: the path stays";
}

TEST_F(SaveOpenWindowTest, OpenTakesOnlyAnEmptyListAndNeverChangesTheList) {
    Search();
    const std::string strEmpty = m_tree.Path("lists/empty.lst");
    std::ofstream(strEmpty, std::ios::binary) << std::string("\x00\x00", 2);
    CSeen seen;
    Run(ID_FILE_OPEN, {Answer(&seen, strEmpty)});
    EXPECT_EQ(seen.m_strTitle, "File Open");
    EXPECT_EQ(seen.m_arrTypes, QStringList{"All Files (*.*)"});
    EXPECT_STREQ(Caption(), "Twinscan 2.0 - EMPTY.LST");
    EXPECT_STREQ(m_pDoc->GetPathName(), strEmpty.c_str());
    EXPECT_STREQ(m_app.GetRecentFile(0), strEmpty.c_str());

    // The same path again reads nothing: what the file holds now is never looked at.
    std::ofstream(strEmpty) << "garbage";
    Run(ID_FILE_OPEN, {Answer(&seen, strEmpty)});
    EXPECT_STREQ(Caption(), "Twinscan 2.0 - EMPTY.LST");

    const std::vector<std::string> arrBefore = Listed();
    Run(ID_FILE_SAVE_AS, {Answer(&seen, m_strList)});
    const std::string strTwo = m_tree.Path("lists/two.lst");
    std::ofstream(strTwo, std::ios::binary) << Read(m_strList);
    QString strMessage;
    Run(ID_FILE_OPEN, {Answer(&seen, strTwo), AnswerBoxStep(&strMessage, "OK")});
    EXPECT_EQ(strMessage, "Unexpected file format.|");
    EXPECT_EQ(Listed(), arrBefore);
    EXPECT_STREQ(Caption(), "Twinscan 2.0 - RARUDUR.EXE") << "a new document";
    EXPECT_TRUE(m_pDoc->GetPathName().IsEmpty());
}

// A device chosen in the Open and Save As dialogs is refused at once, as a directory is: a
// terminal pair's master (/dev/ptmx) would give the open nothing, ever, and take a save only
// until its buffer was full.
TEST_F(SaveOpenWindowTest, ADeviceIsNeitherOpenedNorSavedInto) {
    Search();
    const std::vector<std::string> arrBefore = Listed();
    CSeen seen;
    QString strMessage;
    Run(ID_FILE_OPEN, {Answer(&seen, "/dev/ptmx"), AnswerBoxStep(&strMessage, "OK")});
    EXPECT_EQ(strMessage, "Unable to read from /dev/ptmx, it is opened by someone else.|");
    // The device exists: the dialog asks whether to replace it first.
    QString strQuestion;
    strMessage.clear();
    Run(ID_FILE_SAVE_AS, {Answer(&seen, "/dev/ptmx"), AnswerBoxStep(&strQuestion, "&Yes"),
                          AnswerBoxStep(&strMessage, "OK")});
    EXPECT_TRUE(strQuestion.contains("already exists")) << strQuestion.toStdString();
    EXPECT_EQ(strMessage,
              "Unable to write to /dev/ptmx, it is read-only or opened by someone else.|");
    EXPECT_EQ(Listed(), arrBefore);
    EXPECT_STREQ(Caption(), "Twinscan 2.0 - RARUDUR.EXE");
}

// The dialog's Help asks for the Open dialog's topic; here the engine cannot be started.
DWORD g_dwHelpAsked = 0;

TEST_F(SaveOpenWindowTest, HelpInTheDialogReportsAsTheOtherHelpCommands) {
    const WINHELPHOOK pfnOldHook = SetWinHelpHook([](LPCSTR, UINT, DWORD dwData) {
        g_dwHelpAsked = dwData;
        return FALSE;
    });
    CSeen seen;
    QString strMessage;
    Run(ID_FILE_OPEN, {[] {
                           ASSERT_NE(VisibleFileDialog(), nullptr);
                           QTimer::singleShot(0, [] { ClickButton("&Help"); });
                       },
                       AnswerBoxStep(&strMessage, "OK"), Answer(&seen, "")});
    SetWinHelpHook(pfnOldHook);
    EXPECT_EQ(strMessage, "Failed to launch help.|");
    EXPECT_EQ(g_dwHelpAsked, HID_BASE_RESOURCE + AFX_IDD_FILEOPEN);
}

} // namespace
