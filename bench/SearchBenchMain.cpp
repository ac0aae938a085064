// twinscan-search-bench TREE [--runs N]
// twinscan-search-bench --empty [--runs N]
// twinscan-search-bench --build-only NRECORDS [--runs N]
//
// Measures the command-line companion as a user runs it, a whole process over TREE mapped as
// drive c:, against its peers run the same way: a bare one-thread getdents64 + fstatat walk of
// the same tree (twinscan-bare-walk), and fd (Debian's fdfind) stating every file on all
// cores. The companion runs twice: as it starts by default, and with TWINSCAN_READERS=1, its
// directory reading on the program's one thread. One untimed pass of each warms the cache;
// then the kinds take turns, N runs each, and the best and median wall times and the median
// CPU time of each are printed. Peak memory is the kernel's record of each child's resident
// high-water mark, less that of the companion on an empty drive.
//
// --empty times the companion on an empty drive against the bare walk of an empty directory:
// what the program costs before it has a file to look at.
//
// --build-only fills an index with NRECORDS synthetic records and times the sorted list alone.

#include "BareWalk.h"
#include "ProcessRun.h"
#include "SyntheticIndex.h"
#include "doc/TwinlyDoc.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using CClock = std::chrono::steady_clock;

constexpr int DEFAULT_RUNS = 5;
constexpr double GOAL_ONE_THREAD_RATIO = 1.10;
constexpr double GOAL_PARALLEL_RATIO = 1.0;
constexpr double GOAL_BYTES_PER_FILE = 90;
constexpr double GOAL_EMPTY_ABOVE_MS = 3;
// "Well under a second" for a million records.
constexpr double GOAL_BUILD_SECONDS = 0.5;
constexpr std::uint64_t SYNTHETIC_SEED = 1;
// Short runs vary more; the empty run takes this many times the runs asked for.
constexpr int EMPTY_RUNS_FACTOR = 5;

double SecondsSince(CClock::time_point start) {
    return std::chrono::duration<double>(CClock::now() - start).count();
}

const char* Verdict(bool bMet) {
    return bMet ? "met" : "MISSED";
}

double Median(std::vector<double> arrValues) {
    std::sort(arrValues.begin(), arrValues.end());
    const std::size_t nMiddle = arrValues.size() / 2;
    return arrValues.size() % 2 ? arrValues[nMiddle]
                                : (arrValues[nMiddle - 1] + arrValues[nMiddle]) / 2;
}

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string strOne, strFive, strFifteen;
    file >> strOne >> strFive >> strFifteen;
    return strOne + " " + strFive + " " + strFifteen;
}

// One program the benchmark runs again and again, with the figures of every timed run.
class CContender {
public:
    CContender(const char* pszLabel, std::vector<std::string> arrArgs,
               std::vector<std::string> arrEnv = {})
        : m_pszLabel(pszLabel), m_arrArgs(std::move(arrArgs)), m_arrEnv(std::move(arrEnv)) {}

    CProcessFigures RunOnce() const { return RunProcess(m_arrArgs, m_arrEnv); }
    void RunTimed() {
        const CProcessFigures figures = RunOnce();
        m_arrWall.push_back(figures.m_dWallSeconds);
        m_arrCpu.push_back(figures.m_dCpuSeconds);
        m_arrPeakKiB.push_back(static_cast<double>(figures.m_nPeakKiB));
    }

    const char* Label() const { return m_pszLabel; }
    double BestWall() const { return *std::min_element(m_arrWall.begin(), m_arrWall.end()); }
    double MedianWall() const { return Median(m_arrWall); }
    double MedianCpu() const { return Median(m_arrCpu); }
    double MedianPeakKiB() const { return Median(m_arrPeakKiB); }

private:
    const char* m_pszLabel;
    std::vector<std::string> m_arrArgs;
    std::vector<std::string> m_arrEnv;
    std::vector<double> m_arrWall;
    std::vector<double> m_arrCpu;
    std::vector<double> m_arrPeakKiB;
};

void PrintContender(const CContender& contender) {
    std::printf("  %-34s %8.3f s %8.3f s %8.3f s %8.0f KiB\n", contender.Label(),
                contender.BestWall(), contender.MedianWall(), contender.MedianCpu(),
                contender.MedianPeakKiB());
}

void PrintRatio(const char* pszWhat, const CContender& a, const CContender& b, double dGoal) {
    const double dRatio = a.MedianWall() / b.MedianWall();
    std::printf("  %-34s %7.2fx (median wall), %5.2fx CPU   goal <= %.2fx  %s\n", pszWhat, dRatio,
                a.MedianCpu() / b.MedianCpu(), dGoal, Verdict(dRatio <= dGoal));
}

std::string CliPath() {
    return std::filesystem::path(OwnDirectory()).parent_path() / "twinscan-cli";
}

std::string BareWalkPath() {
    return OwnDirectory() + "/twinscan-bare-walk";
}

std::string DriveTable(const std::string& strRoot) {
    return "TWINSCAN_DRIVES=c=" + strRoot;
}

std::filesystem::path MakeEmptyDirectory() {
    std::string strTemplate = (std::filesystem::temp_directory_path() / "twinscan-empty-XXXXXX");
    if (mkdtemp(strTemplate.data()) == nullptr)
        Fail("cannot make an empty directory in " +
             std::filesystem::temp_directory_path().string());
    return strTemplate;
}

std::uint64_t VisibleFiles(const std::string& strTree) {
    CBareWalk walk;
    if (!walk.Run(strTree.c_str()))
        Fail("cannot open " + strTree);
    const CBareWalk::CCounts& counts = walk.GetCounts();
    std::printf("  %llu regular files in %llu directories, %llu of them neither hidden nor under a "
                "hidden directory (the files a search finds), %llu unreadable directories\n",
                static_cast<unsigned long long>(counts.m_nFiles),
                static_cast<unsigned long long>(counts.m_nDirectories),
                static_cast<unsigned long long>(counts.m_nVisibleFiles),
                static_cast<unsigned long long>(counts.m_nUnreadable));
    return counts.m_nVisibleFiles;
}

void PrintMemory(const char* pszWhat, const CContender& cli, long nEmptyKiB, std::uint64_t nFiles) {
    const double dGrowth = (cli.MedianPeakKiB() - static_cast<double>(nEmptyKiB)) * 1024.0;
    const double dPerFile = nFiles ? dGrowth / static_cast<double>(nFiles) : 0.0;
    std::printf("  %-34s %7.1f bytes per file found   goal <= %.0f  %s\n", pszWhat, dPerFile,
                GOAL_BYTES_PER_FILE, Verdict(dPerFile <= GOAL_BYTES_PER_FILE));
}

int RunTreeBench(const std::string& strTree, int nRuns) {
    std::printf("tree %s: %d runs of each after one warm-up pass (warm cache), load %s\n",
                strTree.c_str(), nRuns, LoadAverage().c_str());
    const std::uint64_t nFiles = VisibleFiles(strTree);

    const std::filesystem::path empty = MakeEmptyDirectory();
    const long nEmptyKiB = RunProcess({CliPath()}, {DriveTable(empty.string())}).m_nPeakKiB;
    std::filesystem::remove(empty);

    const std::string strThreads = std::to_string(std::thread::hardware_concurrency());
    std::vector<CContender> arrContenders = {
        {"(a) twinscan-cli", {CliPath()}, {DriveTable(strTree)}},
        {"(a1) twinscan-cli, TWINSCAN_READERS=1",
         {CliPath()},
         {DriveTable(strTree), "TWINSCAN_READERS=1"}},
        {"(b) bare walk, one thread", {BareWalkPath(), strTree}},
    };
    const std::string strFd = FindInPath("fdfind");
    const std::string strFdLabel = "(c) fdfind with sizes, " + strThreads + " threads";
    if (!strFd.empty()) {
        arrContenders.push_back(
            {strFdLabel.c_str(),
             {strFd, "--hidden", "--no-ignore", "--one-file-system", "--type", "f", "--size", "+0b",
              "--threads", strThreads, "--color", "never", ".", strTree}});
    }
    for (const CContender& contender : arrContenders)
        contender.RunOnce();
    for (int i = 0; i < nRuns; ++i) {
        for (CContender& contender : arrContenders)
            contender.RunTimed();
    }

    std::printf("  %-34s %10s %10s %10s %12s\n", "", "best", "median", "CPU", "peak RSS");
    for (const CContender& contender : arrContenders)
        PrintContender(contender);
    PrintRatio("(a1)/(b) on one thread", arrContenders[1], arrContenders[2], GOAL_ONE_THREAD_RATIO);
    PrintRatio("(a)/(b)", arrContenders[0], arrContenders[2], GOAL_ONE_THREAD_RATIO);
    if (strFd.empty())
        std::printf("  (c) fdfind is not installed: tools/install-deps --bench installs it\n");
    else
        PrintRatio("(a)/(c) against all cores", arrContenders[0], arrContenders[3],
                   GOAL_PARALLEL_RATIO);
    std::printf("  peak memory above the companion's empty run (%ld KiB):\n", nEmptyKiB);
    PrintMemory("(a)", arrContenders[0], nEmptyKiB, nFiles);
    PrintMemory("(a1)", arrContenders[1], nEmptyKiB, nFiles);
    std::printf("  load at the end %s\n", LoadAverage().c_str());
    return 0;
}

int RunEmptyBench(int nRuns) {
    const std::filesystem::path empty = MakeEmptyDirectory();
    CContender cli("(a) twinscan-cli on an empty drive", {CliPath()}, {DriveTable(empty.string())});
    CContender bare("(b) bare walk of an empty directory", {BareWalkPath(), empty.string()});
    cli.RunOnce();
    bare.RunOnce();
    for (int i = 0; i < nRuns * EMPTY_RUNS_FACTOR; ++i) {
        cli.RunTimed();
        bare.RunTimed();
    }
    std::filesystem::remove(empty);
    std::printf("empty drive: %d runs of each, load %s\n", nRuns * EMPTY_RUNS_FACTOR,
                LoadAverage().c_str());
    std::printf("  %-34s %10s %10s %10s %12s\n", "", "best", "median", "CPU", "peak RSS");
    PrintContender(cli);
    PrintContender(bare);
    const double dAboveMs = (cli.MedianWall() - bare.MedianWall()) * 1000;
    std::printf("  %-34s %7.1f ms (%.1fx)   goal <= %.0f ms  %s\n", "(a) - (b)", dAboveMs,
                cli.MedianWall() / bare.MedianWall(), GOAL_EMPTY_ABOVE_MS,
                Verdict(dAboveMs <= GOAL_EMPTY_ABOVE_MS));
    return 0;
}

int RunBuildOnly(std::uint64_t nRecords, int nRuns) {
    auto pDoc = std::make_unique<CTwinlyDoc>();
    CTwinlyDoc& doc = *pDoc;
    std::vector<double> arrFill;
    std::vector<double> arrBuild;
    // The build hands the group lists' nodes to the list: every run files the index anew.
    for (int i = 0; i < nRuns; ++i) {
        doc.ClearIndex();
        const CClock::time_point start = CClock::now();
        CSyntheticIndex::Fill(doc, nRecords, SYNTHETIC_SEED);
        arrFill.push_back(SecondsSince(start));
        const CClock::time_point startBuild = CClock::now();
        doc.BuildDuplicateList();
        arrBuild.push_back(SecondsSince(startBuild));
    }
    std::printf("synthetic index: %llu records filed with AddFile in %.3f s (median); %d runs\n",
                static_cast<unsigned long long>(nRecords), Median(arrFill), nRuns);
    std::printf("  names %d; duplicate list %d entries\n", doc.m_mapNames.GetCount(),
                doc.m_listDuplicates.GetCount());
    const double dBest = *std::min_element(arrBuild.begin(), arrBuild.end());
    std::printf("  %-22s %9.1f ms (best) %9.1f ms (median)   goal < %.0f ms  %s\n",
                "BuildDuplicateList", dBest * 1000, Median(arrBuild) * 1000,
                GOAL_BUILD_SECONDS * 1000, Verdict(Median(arrBuild) < GOAL_BUILD_SECONDS));
    // What a new search in the window waits for before its first message step, and the
    // release of the records, which the next search's AddFile calls then take in small steps.
    CClock::time_point startClear = CClock::now();
    doc.ClearIndex();
    const double dClearSeconds = SecondsSince(startClear);
    startClear = CClock::now();
    pDoc.reset();
    const double dReleaseSeconds = SecondsSince(startClear);
    std::printf("  %-22s %9.1f ms, then releasing the records put aside %.1f ms\n", "ClearIndex",
                dClearSeconds * 1000, dReleaseSeconds * 1000);
    return 0;
}

template <typename T> bool ParseNumber(const char* psz, T nMin, T& n) {
    const char* pszEnd = psz + std::strlen(psz);
    const auto result = std::from_chars(psz, pszEnd, n);
    return result.ec == std::errc() && result.ptr == pszEnd && n >= nMin;
}

// The options after the operands: nothing, or --runs N.
bool ParseRuns(int argc, char** argv, int nFirst, int& nRuns) {
    if (argc == nFirst)
        return true;
    return argc == nFirst + 2 && std::strcmp(argv[nFirst], "--runs") == 0 &&
           ParseNumber(argv[nFirst + 1], 1, nRuns);
}

int Usage() {
    std::fprintf(stderr, "usage: twinscan-search-bench TREE [--runs N]\n"
                         "       twinscan-search-bench --empty [--runs N]\n"
                         "       twinscan-search-bench --build-only NRECORDS [--runs N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int nRuns = DEFAULT_RUNS;
    if (argc >= 3 && std::strcmp(argv[1], "--build-only") == 0) {
        std::uint64_t nRecords = 0;
        if (!ParseNumber<std::uint64_t>(argv[2], 1, nRecords) || !ParseRuns(argc, argv, 3, nRuns))
            return Usage();
        return RunBuildOnly(nRecords, nRuns);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--empty") == 0)
        return ParseRuns(argc, argv, 2, nRuns) ? RunEmptyBench(nRuns) : Usage();
    if (argc < 2 || argv[1][0] == '-' || !ParseRuns(argc, argv, 2, nRuns))
        return Usage();
    char szTree[PATH_MAX];
    if (realpath(argv[1], szTree) == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    // The drive table's own separators cannot stand in a root.
    if (std::strpbrk(szTree, ";|=") != nullptr)
        Fail("a tree path may not hold ; | or =");
    return RunTreeBench(szTree, nRuns);
}
