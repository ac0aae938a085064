// twinscan-print-bench [ENTRIES] [PDF]
//
// Prints a list of ENTRIES (100,000 unless given) to a PDF file (a temporary one unless PDF
// is given) through the framework's print command, as Print File List does, with the Print
// dialog answered by the current printer set to that file. Reports the whole job's time, the
// process's peak memory before and after, the PDF's size and page count, and the mean time of
// a page's OnPrint over the first and the last tenth of the pages: drawing a page should cost
// what its lines cost, wherever in the list they are. Runs on Qt's offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
#include "afx/PrintInfo.h"
#include "afx/WinApp.h"
#include "doc/TwinlyDoc.h"
#include "engine/FileInfo.h"
#include "view/TwinlyView.h"
#include "win/PrintDialog.h"
#include "win/QtPrinterDevice.h"
#include "win/Window.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The Print dialog answered at once with the current printer, which prints to the PDF file.
class CBenchApp : public CWinApp {
public:
    int DoPrintDialog(CPrintDialog* pPD) override {
        pPD->m_pd.Flags |= PD_RETURNDEFAULT;
        return pPD->DoModal();
    }
};

// Times each page's OnPrint.
class CTimedView : public CTwinlyView {
public:
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        const Clock::time_point start = Clock::now();
        CTwinlyView::OnPrint(pDC, pInfo);
        m_arrPageSeconds.push_back(Seconds(Clock::now() - start));
    }
    std::vector<double> m_arrPageSeconds;
};

LRESULT PlainWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hWnd, message, wParam, lParam);
}

double MeanMilliseconds(std::vector<double>::const_iterator first,
                        std::vector<double>::const_iterator last) {
    return first == last ? 0 : std::accumulate(first, last, 0.0) * 1000 / double(last - first);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    CBenchApp benchApp;
    const int nEntries = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::string strPdf =
        argc > 2 ? argv[2] : "/tmp/twinscan-print-bench-" + std::to_string(getpid()) + ".pdf";

    CTwinlyDoc doc;
    doc.SetTitle("PRINTBENCH");
    std::vector<std::unique_ptr<CFileInfo>> arrRecords;
    arrRecords.reserve(static_cast<std::size_t>(nEntries));
    for (int i = 0; i < nEntries; ++i) {
        char szName[16];
        char szPath[64];
        std::snprintf(szName, sizeof szName, "F%06d.TXT", i / 2);
        std::snprintf(szPath, sizeof szPath, "c:\\data\\dir%04d\\", i % 2 + i / 500);
        arrRecords.push_back(std::make_unique<CFileInfo>(szName, WORD(0x5A21), WORD(0x6000),
                                                         DWORD(i) * 37, szPath, BYTE(i % 97 == 0)));
        doc.m_listDuplicates.AddTail(arrRecords.back().get());
    }
    static const WNDCLASS wc{0, PlainWndProc, "PrintBenchView"};
    RegisterClass(&wc);
    CTimedView view;
    view.m_hWnd = CreateWindow("PrintBenchView", "", WS_CHILD, 0, 0, 640, 480, nullptr, 0, nullptr);
    view.SetDocument(&doc);

    CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
    CurrentPrinter().setOutputFileName(QString::fromStdString(strPdf));

    const long nPeakBefore = PeakKilobytes();
    const Clock::time_point start = Clock::now();
    view.OnFilePrint();
    const double dSeconds = Seconds(Clock::now() - start);
    const long nPeakAfter = PeakKilobytes();

    struct stat st {};
    stat(strPdf.c_str(), &st);
    const std::vector<double>& arrPages = view.m_arrPageSeconds;
    const auto nTenth = static_cast<std::ptrdiff_t>(arrPages.size() / 10);
    std::printf("entries %d, pages %zu, PDF %.1f MB\n", nEntries, arrPages.size(),
                double(st.st_size) / 1e6);
    std::printf("print job %.2f s (%.2f ms a page)\n", dSeconds,
                arrPages.empty() ? 0 : dSeconds * 1000 / double(arrPages.size()));
    std::printf("OnPrint a page: first tenth %.3f ms, last tenth %.3f ms\n",
                MeanMilliseconds(arrPages.begin(), arrPages.begin() + nTenth),
                MeanMilliseconds(arrPages.end() - nTenth, arrPages.end()));
    std::printf("peak memory %.1f MB before printing, %.1f MB after\n", double(nPeakBefore) / 1024,
                double(nPeakAfter) / 1024);
    if (argc <= 2)
        unlink(strPdf.c_str());
    return arrPages.empty() ? 1 : 0;
}
