// twinscan-window-bench [ENTRIES]
// twinscan-window-bench --search TREE CLI
//
// Times the window as a user meets it: from the start of the process to the main window's
// first painted list, and the paint of a full window over a list of ENTRIES (100,000 unless
// given) at the top, the middle and the end of the list, where positioning on the first
// visible line walks the furthest. With --search: the Search command over TREE as drive c,
// status line and message steps included, against the command-line companion CLI on the same
// tree, and how long after a Cancel Search the search has ended. Runs on the display in
// DISPLAY, or on Qt's offscreen platform when there is none.
#include "afx/Dc.h"
#include "app/TwinlyApp.h"
#include "doc/TwinlyDoc.h"
#include "dos/DriveTable.h"
#include "engine/FileInfo.h"
#include "frame/MainFrame.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "view/TwinlyView.h"
#include "win/MessageQueue.h"
#include "win/QtPainterDevice.h"
#include "win/WindowDisplay.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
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

double SecondsSince(std::chrono::steady_clock::time_point tStart) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
}

int SearchBench(CMainFrame* pFrame, CTwinlyDoc* pDoc, const char* pszTree, const char* pszCli) {
    DosSetDriveTable((std::string("c=") + pszTree).c_str());
    pDoc->m_strDrives = "c\n";
    pDoc->m_bDrivesSelected = TRUE;
    const HWND hWndFrame = pFrame->GetSafeHwnd();
    const auto Search = [&] {
        const auto tStart = std::chrono::steady_clock::now();
        SendMessage(hWndFrame, WM_COMMAND, ID_FILE_SEARCH, 0);
        return SecondsSince(tStart);
    };
    Search(); // warm-up: the tree in the cache, the memory in the pool
    std::vector<double> arrWindow;
    std::vector<double> arrCli;
    // The tree goes to the shell as a parameter, never as command text.
    const std::string strCli = std::string("TWINSCAN_DRIVES=\"c=$1\" \"$0\" >/dev/null 2>&1");
    for (int nRun = 0; nRun < 3; ++nRun) {
        arrWindow.push_back(Search());
        const auto tStart = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", strCli.c_str(), pszCli, pszTree,
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int nStatus = 0;
        waitpid(pid, &nStatus, 0);
        arrCli.push_back(SecondsSince(tStart));
    }
    std::printf("search from the window %.3f s, twinscan-cli %.3f s (medians of 3): %.2fx  "
                "(goal < 1.2x)\n",
                Median(arrWindow), Median(arrCli), Median(arrWindow) / Median(arrCli));

    double dWorst = 0;
    // A new search first releases the previous one's records; Cancel Search is enabled only
    // once the walk has begun, so the clicks come after that.
    for (double dAfter : {1.0, 1.4, 1.9, 2.5, 3.1, 3.6}) {
        if (dAfter > Median(arrWindow) * 0.9)
            break;
        // The cancel arrives the way the toolbar's click sends it: a command in the queue.
        QTimer::singleShot(static_cast<int>(dAfter * 1000), [hWndFrame] {
            PostMessage(hWndFrame, WM_COMMAND, ID_FILE_CANCEL_SEARCH, 0);
        });
        const double dLatency = Search() - dAfter;
        dWorst = std::max(dWorst, dLatency);
        std::printf("  cancel after %.2f s: the search ended %.1f ms later\n", dAfter,
                    dLatency * 1000);
    }
    std::printf("cancel latency, worst: %.1f ms  (goal < 100 ms)\n", dWorst * 1000);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // As the program's own main does, before any thread starts.
    mallopt(M_ARENA_MAX, 2);
    const bool bSearch = argc == 4 && std::string(argv[1]) == "--search";
    const int nEntries = argc > 1 && !bSearch ? std::atoi(argv[1]) : 100000;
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
    if (bSearch) {
        ShowWindow(pFrame->GetSafeHwnd(), SW_SHOW);
        const int nResult = SearchBench(pFrame, pDoc, argv[2], argv[3]);
        pFrame->DestroyWindow();
        return nResult;
    }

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
                    "(goal < 5 ms)\n",
                    static_cast<int>(rcClient.right), static_cast<int>(rcClient.bottom), nEntries,
                    place.m_pszWhere, Median(arrMs));
    }
    pDoc->m_listDuplicates.RemoveAll();
    pFrame->DestroyWindow();
    return 0;
}
