// The printer's device context as the Print dialog hands it over: device units, the printable
// area as its clip box, a fixed-pitch 10-point default font, and the steps of a job.
#include "win/Gdi.h"
#include "win/PrintDialog.h"
#include "win/QtPrinterDevice.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(PrinterContextTest, WorksInDeviceUnitsWithAFixedPitchFont) {
    QTemporaryDir dir;
    // PrintDlg reads the format and file name from this shared printer, so both must be set before
    // the call.
    CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
    CurrentPrinter().setOutputFileName(dir.filePath("job.pdf"));
    PRINTDLG pd;
    // PD_RETURNDEFAULT answers with the default printer without showing a dialog, so no user is
    // needed. PD_RETURNDC asks for the device context too, which the test must delete itself.
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_STREQ(pd.strDeviceName, "PDF file");
    EXPECT_EQ(QString(pd.strPortName), dir.filePath("job.pdf"));
    HDC hDC = pd.hDC;
    EXPECT_EQ(GetMapMode(hDC), MM_TEXT);

    RECT rcClip;
    GetClipBox(hDC, &rcClip);
    EXPECT_EQ(rcClip.left, 0);
    EXPECT_EQ(rcClip.top, 0);
    EXPECT_EQ(rcClip.right, GetDeviceCaps(hDC, HORZRES));
    EXPECT_EQ(rcClip.bottom, GetDeviceCaps(hDC, VERTRES));

    TEXTMETRIC tm;
    GetTextMetrics(hDC, &tm);
    const int nDpi = GetDeviceCaps(hDC, LOGPIXELSY);
    EXPECT_EQ(tm.tmAveCharWidth, tm.tmMaxCharWidth) << "not a fixed-pitch face";
    // A point is 1/72 inch, so at 1200 dpi 10 points are 10 * 1200 / 72 = 166 units. The upper
    // limit of 15 points, 250 units, leaves room for the space a font adds above and below its
    // letters.
    EXPECT_GE(tm.tmHeight, 10 * nDpi / 72) << "smaller than 10 points";
    EXPECT_LE(tm.tmHeight, 15 * nDpi / 72) << "a 10-point face is not this tall";
    SIZE size;
    // Three wide and three narrow letters: equal widths make the extent six times the average. The
    // tolerance of 6 is one unit for each letter.
    GetTextExtentPoint(hDC, "WWWiii", 6, &size);
    // Qt's advances are fractional; the average width is rounded.
    EXPECT_NEAR(size.cx, 6 * tm.tmAveCharWidth, 6) << "the letters are not equally wide";

    const DOCINFO docInfo{"JOB"};
    EXPECT_GT(StartDoc(hDC, &docInfo), 0);
    // Two pages, so that starting a page after an earlier one has ended is covered as well.
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(StartPage(hDC), 0);
        TextOut(hDC, 0, 0, "PAGE", 4);
        EXPECT_GT(EndPage(hDC), 0);
    }
    EXPECT_GT(EndDoc(hDC), 0);
    DeleteDC(hDC);
    // Read back only after the job has ended and its context is gone; a PDF file starts with the
    // five bytes compared here.
    QFile pdf(dir.filePath("job.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST(PrinterContextTest, AJobStartsOnlyOnce) {
    QTemporaryDir dir;
    CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
    CurrentPrinter().setOutputFileName(dir.filePath("job.pdf"));
    PRINTDLG pd;
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    ASSERT_TRUE(PrintDlg(&pd));
    const DOCINFO docInfo{"JOB"};
    EXPECT_GT(StartDoc(pd.hDC, &docInfo), 0);
    // The first job is still open, so the second start must fail, and must leave the first one in
    // a state that AbortDoc can end.
    EXPECT_EQ(StartDoc(pd.hDC, &docInfo), SP_ERROR);
    EXPECT_GT(AbortDoc(pd.hDC), 0);
    EXPECT_EQ(EndPage(pd.hDC), SP_ERROR) << "a page of an aborted job";
    DeleteDC(pd.hDC);
}

// A PDF file takes the target's place only when its job ends: until then, and for good when the
// job is aborted, the target is as it was and nothing else is left beside it.
TEST(PrinterContextTest, APdfFileReplacesItsTargetOnlyWhenTheJobEnds) {
    const struct {
        bool m_bExisting;
        bool m_bEnds;
    } arrCases[] = {{false, true}, {true, true}, {false, false}, {true, false}};
    for (const auto& row : arrCases) {
        SCOPED_TRACE(std::string(row.m_bExisting ? "existing, " : "new, ") +
                     (row.m_bEnds ? "ended" : "aborted"));
        QTemporaryDir dir;
        const QString strTarget = dir.filePath("job.pdf");
        const QByteArray old = "the file that was there";
        if (row.m_bExisting) {
            QFile file(strTarget);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        const auto Content = [&strTarget] {
            QFile file(strTarget);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
        };
        const QByteArray before = Content();
        CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
        CurrentPrinter().setOutputFileName(strTarget);
        PRINTDLG pd;
        pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
        ASSERT_TRUE(PrintDlg(&pd));
        const DOCINFO docInfo{"JOB"};
        ASSERT_GT(StartDoc(pd.hDC, &docInfo), 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GT(StartPage(pd.hDC), 0);
            TextOut(pd.hDC, 0, 0, "PAGE", 4);
            EXPECT_GT(EndPage(pd.hDC), 0);
        }
        EXPECT_EQ(Content(), before) << "the target changed while the job ran";
        if (row.m_bEnds)
            EXPECT_GT(EndDoc(pd.hDC), 0);
        else
            EXPECT_GT(AbortDoc(pd.hDC), 0);
        DeleteDC(pd.hDC);
        if (row.m_bEnds)
            EXPECT_TRUE(Content().startsWith("%PDF-"));
        else
            EXPECT_EQ(Content(), before);
        const QStringList arrLeft =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(arrLeft, row.m_bEnds || row.m_bExisting ? QStringList{"job.pdf"} : QStringList{});
    }
}

} // namespace
