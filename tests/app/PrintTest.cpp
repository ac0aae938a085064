// Printing from the running window to real printers: a PDF file and a queue of a CUPS
// scheduler of the test's own. The Print and Print Setup dialogs are Qt's and ours, answered
// through their widgets; the output is read back with poppler's tools.
#include "CupsScheduler.h"
#include "support/MainWindowFixture.h"

#include "afx/Dc.h"
#include "dos/DriveTable.h"
#include "engine/FileInfo.h"
#include "res/Resource.h"
#include "support/ModalDriver.h"
#include "support/ShellCommand.h"
#include "view/TwinlyView.h"
#include "win/PrintDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QRadioButton>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The standard output of a shell command.
std::string Output(const std::string& strCommand) {
    // Only standard output is passed on. A command that fails shows up as missing text, which then
    // fails the caller's comparison.
    return RunCommand(strCommand).m_strOut;
}

// "NAME dir" of each listed line of one page of the PDF, in order.
std::vector<std::string> PageEntries(const std::string& strPdf, int nPage) {
    // The same number for first and last page limits pdftotext to one page, -layout keeps the
    // columns of an entry on one line, and the final dash sends the text to standard output.
    const std::string strText = Output("pdftotext -layout -f " + std::to_string(nPage) + " -l " +
                                       std::to_string(nPage) + " '" + strPdf + "' -");
    std::vector<std::string> arrEntries;
    std::size_t nStart = 0;
    // Takes only lines that end in a newline, so the form feed that pdftotext puts after the
    // page's last line is not mistaken for an entry.
    for (std::size_t nEnd; (nEnd = strText.find('\n', nStart)) != std::string::npos;
         nStart = nEnd + 1) {
        const std::string strLine = strText.substr(nStart, nEnd - nStart);
        // The name ends at the first blank and the directory starts after the last one, which
        // drops the date and size columns between them. The second piece is cut at the blank
        // itself, so it brings the separator along: "F000.TXT c:\a\". Lines without a blank are
        // skipped.
        const std::size_t nNameEnd = strLine.find(' ');
        const std::size_t nDir = strLine.rfind(' ');
        if (nNameEnd != std::string::npos && nDir != std::string::npos)
            arrEntries.push_back(strLine.substr(0, nNameEnd) + strLine.substr(nDir));
    }
    return arrEntries;
}

// Gives 0 when pdfinfo prints no page count, for instance because the file does not exist, so that
// the caller's comparison fails instead of std::stoi throwing.
int PdfPages(const std::string& strPdf) {
    const std::string strInfo = Output("pdfinfo '" + strPdf + "'");
    const std::size_t nAt = strInfo.find("Pages:");
    return nAt == std::string::npos ? 0 : std::stoi(strInfo.substr(nAt + 6));
}

// Returns the line from its label to the end, blanks included, so expected values must repeat
// pdfinfo's column spacing. Without such a line the result is empty.
std::string PdfPageSize(const std::string& strPdf) {
    const std::string strInfo = Output("pdfinfo '" + strPdf + "'");
    const std::size_t nAt = strInfo.find("Page size:");
    return nAt == std::string::npos ? "" : strInfo.substr(nAt, strInfo.find('\n', nAt) - nAt);
}

template <class TWidget> TWidget* ModalChild(const char* pszName) {
    QWidget* pModal = QApplication::activeModalWidget();
    return pModal ? pModal->findChild<TWidget*>(pszName) : nullptr;
}

// Answers the Print dialog, which offers all pages, From 1 To 65535, no selection and the PDF
// file: the printer whose entry contains strPrinter, a PDF file's name.
CModalDriver::Step AnswerPrint(const QString& strPrinter, const QString& strFile = QString()) {
    // Both strings are captured by value because the step runs later, from inside the dialog's
    // loop, when the caller's temporaries may be gone.
    return [strPrinter, strFile] {
        auto* pDialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDialog, nullptr) << "no Print dialog";
        EXPECT_EQ(pDialog->printRange(), QAbstractPrintDialog::AllPages);
        EXPECT_EQ(pDialog->fromPage(), 1);
        EXPECT_EQ(pDialog->toPage(), 65535);
        EXPECT_FALSE(pDialog->testOption(QAbstractPrintDialog::PrintSelection));
        EXPECT_TRUE(pDialog->testOption(QAbstractPrintDialog::PrintToFile)) << "no PDF file";
        auto* pPrinters = pDialog->findChild<QComboBox*>("printers");
        ASSERT_NE(pPrinters, nullptr);
        // findText returns -1 when no entry matches, so a missing printer stops the step here and
        // not at the selection below.
        const int nIndex = pPrinters->findText(strPrinter, Qt::MatchContains);
        ASSERT_GE(nIndex, 0) << strPrinter.toStdString();
        pPrinters->setCurrentIndex(nIndex);
        if (!strFile.isEmpty())
            pDialog->findChild<QLineEdit*>("filename")->setText(strFile);
        pDialog->accept();
    };
}

// Adds to the fixture a visible window, a way to fill the list by a real search, and two views of
// that list to compare printed pages with: Shown for the plain order, ExpectedPages for the
// division into pages.
class PrintTest : public CMainWindowFixture {
protected:
    void SetUp() override {
        CMainWindowFixture::SetUp();
        ShowMainWindow();
    }

    // A list of 2 × nNames entries, the names in two directories.
    void Search(int nNames) {
        // Each name is created once in A and once in B, so both copies count as duplicates: 3
        // names give 6 entries. Padding to three digits keeps the names equally long, as in
        // F000.TXT.
        for (int i = 0; i < nNames; ++i) {
            char szName[16];
            std::snprintf(szName, sizeof szName, "F%03d.TXT", i);
            m_tree.MakeFile(std::string("c/A/") + szName, 1);
            m_tree.MakeFile(std::string("c/B/") + szName, 1);
        }
        DosSetDriveTable(("c=" + m_tree.Path("c")).c_str());
        m_pDoc->m_strDrives = "c\n";
        m_pDoc->m_bDrivesSelected = TRUE;
        // The search runs to its end inside this call, so the list is filled when Search returns.
        SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_SEARCH, 0);
    }

    // The driver has to exist before the command is sent, since SendMessage blocks while dialogs
    // are open. The two checks complement each other: one catches a dialog that did not come, the
    // other a dialog that nobody answered.
    void Command(UINT nID, std::vector<CModalDriver::Step> arrSteps) {
        CModalDriver driver(std::move(arrSteps));
        SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, nID, 0);
        EXPECT_TRUE(driver.StepsDone());
        EXPECT_FALSE(driver.WatchdogFired()) << "a dialog more than the steps answer";
        Pump();
    }

    // The entries as the list shows them, "NAME dir".
    std::vector<std::string> Shown() const {
        std::vector<std::string> arrEntries;
        for (POSITION pos = m_pDoc->m_listDuplicates.GetHeadPosition(); pos;) {
            const auto* pInfo =
                static_cast<const CFileInfo*>(m_pDoc->m_listDuplicates.GetNext(pos));
            // Lower-cased in a copy, since the printed directory is in lower case while the record
            // may hold another spelling.
            CString strPath = pInfo->m_strPath;
            strPath.MakeLower();
            arrEntries.push_back(std::string(pInfo->m_strName) + " " + std::string(strPath));
        }
        return arrEntries;
    }

    // Each page's entries as the current printer cuts them: the lines that meet the page's
    // band, a line across a boundary on both pages.
    std::vector<std::vector<std::string>> ExpectedPages() const {
        PRINTDLG pd;
        // PD_RETURNDEFAULT makes PrintDlg hand back the default printer without showing a dialog,
        // and PD_RETURNDC adds a device context from which the real line and page heights can be
        // read.
        pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
        EXPECT_TRUE(PrintDlg(&pd));
        CDC dc;
        dc.Attach(pd.hDC);
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        const long long nPage = dc.GetDeviceCaps(VERTRES);
        const std::vector<std::string> arrShown = Shown();
        // Total height divided by page height, rounded down, plus one. With 220 lines of height
        // 100 and a page height of 6950 this is 22000 / 6950 + 1 = 4. A list that fills its pages
        // exactly gets an empty last page.
        const long long nPages = static_cast<long long>(arrShown.size()) * tm.tmHeight / nPage + 1;
        std::vector<std::vector<std::string>> arrPages(static_cast<std::size_t>(nPages));
        for (std::size_t n = 0; n < arrShown.size(); ++n) {
            const long long nTop = static_cast<long long>(n) * tm.tmHeight;
            arrPages[static_cast<std::size_t>(nTop / nPage)].push_back(arrShown[n]);
            if ((nTop + tm.tmHeight - 1) / nPage != nTop / nPage)
                arrPages[static_cast<std::size_t>(nTop / nPage + 1)].push_back(arrShown[n]);
        }
        return arrPages;
    }
};

TEST_F(PrintTest, PrintsTheListToAPdfFilePageByPage) {
    Search(110);
    const std::string strPdf = m_tree.Path("list.pdf");
    Command(ID_FILE_PRINT, {AnswerPrint("PDF", QString::fromStdString(strPdf))});
    // Worked out after the print, so that it sees the printer settings as the Print dialog left
    // them.
    const std::vector<std::vector<std::string>> arrExpected = ExpectedPages();
    ASSERT_GE(arrExpected.size(), 3u);
    // Must hold before the loop, which pairs expected and printed pages by index; pdftotext counts
    // pages from 1, hence the + 1 there.
    ASSERT_EQ(PdfPages(strPdf), static_cast<int>(arrExpected.size()));
    bool bSplit = false;
    for (std::size_t nPage = 0; nPage < arrExpected.size(); ++nPage) {
        EXPECT_EQ(PageEntries(strPdf, static_cast<int>(nPage) + 1), arrExpected[nPage])
            << "page " << nPage + 1;
        // Each pair of name and directory occurs once in the list, so the same entry at the end of
        // one page and the start of the next can only be a line cut by the boundary. The test for
        // nPage > 0 comes first to keep the index from going below zero.
        bSplit |= nPage > 0 && arrExpected[nPage].front() == arrExpected[nPage - 1].back();
    }
    EXPECT_TRUE(bSplit) << "no line crosses a page boundary; the fixture tests less than it says";
    // A modal dialog disables its owner window; after printing the main window has to accept input
    // again.
    EXPECT_TRUE(IsWindowEnabled(m_pFrame->GetSafeHwnd()));
}

TEST_F(PrintTest, PrintSetupsOrientationIsWhatTheNextPrintUses) {
    EXPECT_TRUE(MenuItemEnabled(ID_FILE_PRINT_SETUP)) << "Print Setup is always enabled";
    Search(3);
    const std::string strTall = m_tree.Path("tall.pdf");
    Command(ID_FILE_PRINT, {AnswerPrint("PDF", QString::fromStdString(strTall))});
    EXPECT_EQ(PdfPageSize(strTall), "Page size:       595 x 842 pts (A4)");
    Command(ID_FILE_PRINT_SETUP, {[] {
                auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(pDialog, nullptr) << "no Print Setup dialog";
                auto* pPrinters = pDialog->findChild<QComboBox*>("printers");
                pPrinters->setCurrentIndex(pPrinters->findText("PDF", Qt::MatchContains));
                pDialog->findChild<QRadioButton*>("landscape")->click();
                pDialog->accept();
            }});
    const std::string strPdf = m_tree.Path("wide.pdf");
    Command(ID_FILE_PRINT, {AnswerPrint("PDF", QString::fromStdString(strPdf))});
    EXPECT_EQ(PdfPageSize(strPdf), "Page size:       842 x 595 pts (A4)");
    EXPECT_EQ(PageEntries(strPdf, 1), Shown());
}

// Print and Print Setup call the PDF file by one name.
TEST_F(PrintTest, PrintAndPrintSetupNameThePdfFileAlike) {
    Search(1);
    const auto PdfEntry = [](QString* pName) {
        return [pName] {
            auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(pDialog, nullptr);
            auto* pPrinters = pDialog->findChild<QComboBox*>("printers");
            ASSERT_NE(pPrinters, nullptr);
            *pName = pPrinters->itemText(pPrinters->findText("PDF", Qt::MatchContains));
            pDialog->reject();
        };
    };
    QString strInPrint;
    QString strInSetup;
    Command(ID_FILE_PRINT, {PdfEntry(&strInPrint)});
    Command(ID_FILE_PRINT_SETUP, {PdfEntry(&strInSetup)});
    EXPECT_FALSE(strInPrint.isEmpty());
    EXPECT_EQ(strInSetup, strInPrint);
}

TEST_F(PrintTest, PrintsTheListThroughACupsQueue) {
    // Has to be up before the Print dialog opens, so that the queue can be found among the
    // printers, and stays alive until the test has read the output.
    const CCupsScheduler scheduler(m_tree.Path("cups"), "twinscan_test");
    ASSERT_TRUE(scheduler.Running()) << "the test's own cupsd did not start";
    Search(3);
    Command(ID_FILE_PRINT, {AnswerPrint("twinscan_test")});
    // The job travels through the scheduler after the print command has returned, so the output
    // may be read only once this wait succeeds.
    ASSERT_TRUE(scheduler.WaitForJobs(60)) << "the job did not arrive";
    EXPECT_NE(Output("lpstat -W completed -o twinscan_test"), "");
    // A PDF file starts with these five characters; the check shows that the queue delivered PDF
    // data before pdftotext is asked to read it.
    EXPECT_EQ(Output("head -c 5 '" + scheduler.OutputPath() + "'"), "%PDF-");
    EXPECT_EQ(PageEntries(scheduler.OutputPath(), 1), Shown());
}

} // namespace
