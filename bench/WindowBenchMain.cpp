// twinscan-window-bench [ENTRIES]
//
// Times the window as a user meets it: from the start of the process to the main window's
// first painted list, and the paint of a full window over a list of ENTRIES (100,000 unless
// given) at the top, the middle and the end of the list, where positioning on the first
// visible line walks the furthest. Runs on the display in DISPLAY, or on Qt's offscreen
// platform when there is none.
#include "afx/Dc.h"
#include "app/TwinlyApp.h"
#include "doc/FileInfo.h"
#include "doc/TwinlyDoc.h"
#include "frame/MainFrame.h"
#include "res/ProgramResources.h"
#include "view/TwinlyView.h"
#include "win/MessageQueue.h"
#include "win/QtPainterDevice.h"
#include "win/WindowDisplay.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

CTwinlyApp theApp;

// Seconds since this process was started, read against the kernel's record of its start.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string strStat((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(strStat.substr(strStat.rfind(')') + 2));
    std::string strField;
    for (int i = 3; i < 22; ++i)
        fields >> strField;
    unsigned long long nStartTicks = 0;
    fields >> nStartTicks;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double dStart =
        static_cast<double>(nStartTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - dStart;
}

void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!theApp.PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    theApp.OnIdle(0);
}

double Median(std::vector<double> arrValues) {
    std::sort(arrValues.begin(), arrValues.end());
    return arrValues[arrValues.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int nEntries = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    RegisterResourceModule(&ProgramResources());
    RegisterProgramImages();
    theApp.SetNamesFromModule("/proc/self/exe");
    if (!theApp.InitInstance())
        return 1;
    auto* pFrame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
    auto* pView = static_cast<CTwinlyView*>(pFrame->GetActiveView());
    auto* pDoc = static_cast<CTwinlyDoc*>(pFrame->GetActiveDocument());

    // One entry, so the first paint draws a line and leaves its metrics behind.
    std::vector<std::unique_ptr<CFileInfo>> arrRecords;
    arrRecords.push_back(std::make_unique<CFileInfo>("README.TXT", 0, 0, 1536, "c:\\", 0));
    pDoc->m_listDuplicates.AddTail(arrRecords.back().get());
    ::InvalidateRect(pView->GetSafeHwnd(), nullptr, TRUE);
    while (pView->m_tm.tmHeight == 0)
        Pump();
    std::printf("start-up to the first painted list: %.3f s  (goal < 0.5 s)\n",
                SecondsSinceProcessStart());

    for (int i = 1; i < nEntries; ++i) {
        arrRecords.push_back(std::make_unique<CFileInfo>(i % 2 ? "SETUP.EXE" : "README.TXT", 0, 0,
                                                         static_cast<DWORD>(i),
                                                         "c:\\windows\\system\\", 0));
        pDoc->m_listDuplicates.AddTail(arrRecords.back().get());
    }
    RECT rcClient{};
    ::GetClientRect(pView->GetSafeHwnd(), &rcClient);
    QImage image(rcClient.right, rcClient.bottom, QImage::Format_RGB32);
    const LONG nTotal = (nEntries + 1) * pView->m_tm.tmHeight;
    const struct {
        const char* m_pszWhere;
        LONG m_nY;
    } arrPlaces[] = {
        {"top", 0}, {"middle", nTotal / 2}, {"end", std::max<LONG>(0, nTotal - rcClient.bottom)}};
    for (const auto& place : arrPlaces) {
        pView->ScrollToPosition(CPoint(0, place.m_nY));
        std::vector<double> arrMs;
        for (int nRun = 0; nRun < 21; ++nRun) {
            QPainter painter(&image);
            CQtPainterDevice device(&painter, CQtPainterDevice::SystemFont(), rcClient);
            CDC dc;
            dc.Attach(CreateDeviceContext(&device));
            const auto tStart = std::chrono::steady_clock::now();
            pView->OnPrepareDC(&dc);
            pView->OnDraw(&dc);
            arrMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart)
                    .count());
        }
        std::printf("full paint of %d x %d pixels, %d entries, at the %s: %.2f ms median  "
                    "(goal < 10 ms)\n",
                    static_cast<int>(rcClient.right), static_cast<int>(rcClient.bottom), nEntries,
                    place.m_pszWhere, Median(arrMs));
    }
    pDoc->m_listDuplicates.RemoveAll();
    pFrame->DestroyWindow();
    return 0;
}
