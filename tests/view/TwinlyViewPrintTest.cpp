// The print command on the recording printer: pages cut at multiples of the page height, the
// chosen range, the job's steps, and the ways a job ends early.
#include "view/TwinlyView.h"

#include "afx/Dc.h"
#include "afx/FrameworkResources.h"
#include "afx/PrintInfo.h"
#include "afx/WinApp.h"
#include "doc/TwinlyDoc.h"
#include "engine/FileInfo.h"
#include "support/ModalDriver.h"
#include "win/Dialog.h"
#include "win/RecordingDevice.h"
#include "win/Window.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A line is 50 units high, so a page height of 3000 holds exactly 60 entries and one of 3010 holds
// 60 and a fifth.
constexpr int LINE_HEIGHT = 50;
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);

// The Print dialog's answer: the recording printer, all pages or a range, or Cancel.
class CPrintTestApp : public CWinApp {
public:
    // Needs m_pDevice to be set, since the device context handed back draws on that object. The
    // view gets the context through m_pd just as it would from a real dialog.
    int DoPrintDialog(CPrintDialog* pPD) override {
        if (m_bCancel)
            return IDCANCEL;
        // Without PD_PAGENUMS the page numbers are not filled in, so a last page of 0 asks for the
        // whole document.
        if (m_nToPage) {
            pPD->m_pd.Flags |= PD_PAGENUMS;
            pPD->m_pd.nFromPage = m_nFromPage;
            pPD->m_pd.nToPage = m_nToPage;
        }
        pPD->m_pd.strDeviceName = "Recorder";
        pPD->m_pd.strPortName = "tape";
        pPD->m_pd.hDC = CreateDeviceContext(m_pDevice.get());
        return IDOK;
    }

    // Owned here and kept after the job, so that a test can read the recorded texts and steps once
    // OnFilePrint has returned.
    std::unique_ptr<CRecordingDevice> m_pDevice;
    bool m_bCancel = false;
    UINT m_nFromPage = 0;
    UINT m_nToPage = 0; // 0: all pages
};

// Counts the begin and end calls and can press Cancel in the middle of a job. Each override still
// calls the base class, so the printing itself is that of the real view.
class CCountingView : public CTwinlyView {
public:
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override {
        ++m_nBegun;
        CTwinlyView::OnBeginPrinting(pDC, pInfo);
    }
    // The base class draws first and Cancel is pressed afterwards, so the page being cancelled is
    // already complete when the job learns of it.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        CTwinlyView::OnPrint(pDC, pInfo);
        if (pInfo->m_nCurPage == m_nCancelOnPage)
            ClickButton("Cancel");
    }
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override {
        ++m_nEnded;
        CTwinlyView::OnEndPrinting(pDC, pInfo);
    }

    int m_nBegun = 0;
    int m_nEnded = 0;
    // Pages count from 1, so 0 never matches and no Cancel is pressed.
    UINT m_nCancelOnPage = 0;
};

LRESULT PlainWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hWnd, message, wParam, lParam);
}

class TwinlyViewPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const WNDCLASS wc{0, PlainWndProc, "PrintTestView"};
        RegisterClass(&wc);
        // The handle is put straight into the view, which has no frame or parent around it in
        // these tests.
        m_view.m_hWnd =
            CreateWindow("PrintTestView", "", WS_CHILD, 0, 0, 640, 160, nullptr, 0, nullptr);
        m_view.SetDocument(&m_doc);
        // Longer than the job name may be, so that the cut after 31 characters shows in the
        // StartDoc step.
        m_doc.SetTitle("A DOCUMENT TITLE LONGER THAN THIRTY-ONE CHARACTERS");
    }

    // The document's list holds plain pointers while m_arrRecords owns the records. Holding them
    // by unique_ptr keeps their addresses fixed when the vector grows.
    void AddEntries(int nCount) {
        for (int i = 0; i < nCount; ++i) {
            char szName[16];
            // The number has three digits so that Pages() can cut it out at a fixed place: entry
            // 58 becomes F058.TXT.
            std::snprintf(szName, sizeof szName, "F%03d.TXT", i);
            m_arrRecords.push_back(
                std::make_unique<CFileInfo>(szName, WORD(0), WORD(33), 1024, "c:\\", 0));
            m_doc.m_listDuplicates.AddTail(m_arrRecords.back().get());
        }
    }

    // A new device for each job, so the texts and steps read afterwards belong to that job alone.
    // The dialog override picks the device up during OnFilePrint, so it has to be in place first.
    void Print(int nPageHeight) {
        m_app.m_pDevice =
            std::make_unique<CRecordingDevice>(10, LINE_HEIGHT, RECT{0, 0, 2000, nPageHeight});
        m_view.OnFilePrint();
    }

    // Each sheet printed as "sheet: first entry @ y .. last entry", from the name column; a
    // blank sheet does not show.
    std::vector<std::string> Pages() const {
        std::vector<std::string> arrPages;
        int nPage = 0;
        // Relies on the texts being recorded in drawing order, since the last one seen on a page
        // is taken as its last entry.
        for (const CRecordingDevice::CText& text : m_app.m_pDevice->GetTexts()) {
            if (text.m_x != 0)
                continue;
            // Drops the F and keeps the three digits: F058.TXT gives 058.
            const std::string strEntry = std::string(text.m_strText).substr(1, 3);
            // nPage starts at 0, below the first sheet's number, so the first text opens a row
            // before back() is ever used.
            if (text.m_nPage != nPage) {
                nPage = text.m_nPage;
                arrPages.push_back(std::to_string(nPage) + ": " + strEntry + " @ " +
                                   std::to_string(text.m_y) + " .. " + strEntry);
            } else {
                // Overwrites the closing three digits with the newest entry: "1: 000 @ 0 .. 000"
                // grows step by step into "1: 000 @ 0 .. 058".
                arrPages.back().replace(arrPages.back().size() - 3, 3, strEntry);
            }
        }
        return arrPages;
    }

    // Counts the sheets from the job's steps, which include the blank ones that Pages() leaves
    // out.
    int StartedPages() const {
        int nPages = 0;
        for (const CString& strStep : m_app.m_pDevice->GetJobSteps())
            nPages += strStep == "StartPage";
        return nPages;
    }

    CPrintTestApp m_app;
    CTwinlyDoc m_doc;
    CCountingView m_view;
    std::vector<std::unique_ptr<CFileInfo>> m_arrRecords;
};

// The rows with 150 entries are 7500 units long, which makes three pages of 3000. The range 2-5 is
// cut to pages 2 and 3, and the range 5-9, wholly past the end, prints the last page. The recorder
// numbers sheets from 1 within the job, so document page 2 shows as sheet 1.
TEST_F(TwinlyViewPrintTest, PagesAreCutAtMultiplesOfThePageHeight) {
    const struct {
        int nEntries;
        int nPageHeight;
        UINT nFromPage;
        UINT nToPage;
        int nStartedPages;
        std::vector<std::string> arrPages;
    } rows[] = {
        {59, 3000, 0, 0, 1, {"1: 000 @ 0 .. 058"}},
        // The second page is blank: 60 lines fill the first exactly.
        {60, 3000, 0, 0, 2, {"1: 000 @ 0 .. 059"}},
        {61, 3000, 0, 0, 2, {"1: 000 @ 0 .. 059", "2: 060 @ 0 .. 060"}},
        // Entry 60's top 10 units end page 1, its other 40 units begin page 2.
        {61, 3010, 0, 0, 2, {"1: 000 @ 0 .. 060", "2: 060 @ -10 .. 060"}},
        {150, 3000, 2, 5, 2, {"1: 060 @ 0 .. 119", "2: 120 @ 0 .. 149"}},
        {150, 3000, 5, 9, 1, {"1: 120 @ 0 .. 149"}},
    };
    for (const auto& row : rows) {
        // The list goes first, because it points at the records that the next line destroys. The
        // same view prints all rows, so nothing of one job may leak into the next.
        m_doc.m_listDuplicates.RemoveAll();
        m_arrRecords.clear();
        AddEntries(row.nEntries);
        m_app.m_nFromPage = row.nFromPage;
        m_app.m_nToPage = row.nToPage;
        Print(row.nPageHeight);
        const std::string strRow = std::to_string(row.nEntries) + " entries, page height " +
                                   std::to_string(row.nPageHeight) + ", pages " +
                                   std::to_string(row.nFromPage) + "-" +
                                   std::to_string(row.nToPage);
        EXPECT_EQ(StartedPages(), row.nStartedPages) << strRow;
        EXPECT_EQ(Pages(), row.arrPages) << strRow;
        // A job that was cut short would have AbortDoc as its last step.
        EXPECT_EQ(m_app.m_pDevice->GetJobSteps().back(), "EndDoc") << strRow;
    }
    // The view's text metrics come from the printer while printing, which is why the page
    // arithmetic above can count on 50 units a line.
    EXPECT_EQ(m_view.m_tm.tmHeight, LINE_HEIGHT);
}

TEST_F(TwinlyViewPrintTest, TheJobIsNamedAfterTheTitleAndHighlightsPrintInverted) {
    AddEntries(3);
    // The second entry is drawn one line down, at y 50, which is how the loop below recognises it.
    m_arrRecords[1]->m_bHighlighted = 0xFF;
    // A height that three entries of 50 units would not give, so an overwritten scroll range would
    // show.
    m_view.SetScrollSizes(MM_TEXT, CSize(0, 64));
    Print(3000);
    const std::vector<CString> arrSteps = m_app.m_pDevice->GetJobSteps();
    const std::vector<CString> arrExpected = {"StartDoc A DOCUMENT TITLE LONGER THAN TH",
                                              "StartPage", "EndPage", "EndDoc"};
    EXPECT_EQ(arrSteps, arrExpected);
    for (const CRecordingDevice::CText& text : m_app.m_pDevice->GetTexts()) {
        // The whole row must be inverted, so each text at this height is checked, not just the
        // name.
        const bool bHighlighted = text.m_y == LINE_HEIGHT;
        EXPECT_EQ(text.m_crText, bHighlighted ? WHITE : BLACK) << text.m_strText;
        EXPECT_EQ(text.m_crBack, bHighlighted ? BLACK : WHITE) << text.m_strText;
    }
    EXPECT_EQ(m_view.GetTotalSize(), CSize(0, 64)) << "printing changed the screen's scroll range";
    EXPECT_EQ(m_view.m_nBegun, 1);
    EXPECT_EQ(m_view.m_nEnded, 1);
}

// Print() still makes the device, so there is a recorder to show that no step reached it.
// OnBeginPrinting belongs to the part after the dialog and must not run.
TEST_F(TwinlyViewPrintTest, ACancelledPrintDialogPrintsNothing) {
    AddEntries(3);
    m_app.m_bCancel = true;
    Print(3000);
    EXPECT_TRUE(m_app.m_pDevice->GetJobSteps().empty());
    EXPECT_EQ(m_view.m_nBegun, 0);
    EXPECT_EQ(m_view.m_nEnded, 0);
}

TEST_F(TwinlyViewPrintTest, AJobThatCannotStartIsReportedWithoutEnding) {
    AddEntries(3);
    // Made here instead of in Print(), because the failure has to be set between making the device
    // and starting the job.
    m_app.m_pDevice = std::make_unique<CRecordingDevice>(10, LINE_HEIGHT, RECT{0, 0, 2000, 3000});
    m_app.m_pDevice->FailStartDoc();
    QString strMessage;
    // The driver is set up before OnFilePrint, which does not return until its message box is
    // answered.
    CModalDriver driver({[&strMessage] {
        // The text sits in a label inside the message box, so child widgets are searched as well
        // as top-level ones.
        for (QWidget* pWidget : QApplication::allWidgets()) {
            auto* pLabel = qobject_cast<QLabel*>(pWidget);
            if (pLabel && pLabel->isVisible() && pLabel->text().contains("print"))
                strMessage = pLabel->text();
        }
        ClickButton("OK");
    }});
    m_view.OnFilePrint();
    EXPECT_TRUE(driver.StepsDone());
    EXPECT_EQ(strMessage, "Could not start print job.");
    EXPECT_TRUE(m_app.m_pDevice->GetJobSteps().empty());
    // The begin call comes before StartDoc and the end call only after a job that started, so the
    // counts differ here.
    EXPECT_EQ(m_view.m_nBegun, 1);
    EXPECT_EQ(m_view.m_nEnded, 0);
}

// 200 entries are 10000 units, four pages. Cancel on page 2 lets that page end, then AbortDoc
// takes the place of EndDoc and pages 3 and 4 never start. OnEndPrinting still runs, so the view
// can release what it set up.
TEST_F(TwinlyViewPrintTest, CancelInTheStatusDialogStopsTheJob) {
    AddEntries(200);
    m_view.m_nCancelOnPage = 2;
    Print(3000);
    const std::vector<CString> arrExpected = {"StartDoc A DOCUMENT TITLE LONGER THAN TH",
                                              "StartPage",
                                              "EndPage",
                                              "StartPage",
                                              "EndPage",
                                              "AbortDoc"};
    EXPECT_EQ(m_app.m_pDevice->GetJobSteps(), arrExpected);
    EXPECT_EQ(m_view.m_nEnded, 1);
}

} // namespace
