// twinscan-search-bench TREE [--runs N] [--cli PATH]
// twinscan-search-bench --empty [--runs N] [--cli PATH]
// twinscan-search-bench --build-only NRECORDS [--runs N]
//
// Measures the command-line companion as a user runs it, a whole process over TREE mapped as
// drive c:, against the reference walk (twinscan-reference-walk): the system work any search
// for twin names must do, getdents64 on every directory and statx on the files whose name has a
// twin, and nothing more. Each row pairs the companion with the reference on as many threads as
// the companion reads with: one reader (TWINSCAN_READERS=1) against one thread, the default
// readers against as many threads, 15 readers against 15 threads. One untimed pass of each
// warms the cache and gives the counts that show both saw the same tree; then the rows take
// turns, a companion run and its reference run one after the other, N pairs a row, and the
// medians of each side and of the pairs' ratios are printed. fd (Debian's fdfind) listing the
// files by name on 15 threads, paired with the reference the same way, checks that the
// reference is as cheap as a walk gets. Peak memory is the kernel's record of each child's
// resident high-water mark, less that of the companion on an empty drive, per file found.
//
// --empty times the companion on an empty drive against the reference walk of an empty
// directory: what the program costs before it has a file to look at.
//
// --build-only fills an index with NRECORDS synthetic records and times the sorted list alone.
//
// --cli PATH measures that companion (another build's) instead of the one built beside this
// benchmark.

#include "ProcessRun.h"
#include "SyntheticIndex.h"
#include "doc/TwinlyDoc.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using CClock = std::chrono::steady_clock;

constexpr int DEFAULT_RUNS = 5;
constexpr double GOAL_RATIO = 1.15;
constexpr double GOAL_BYTES_PER_FILE = 60;
constexpr double GOAL_EMPTY_ABOVE_MS = 3;
// "Well under a second" for a million records.
constexpr double GOAL_BUILD_SECONDS = 0.5;
constexpr std::uint64_t SYNTHETIC_SEED = 1;
// Short runs vary more; the empty run takes this many times the runs asked for.
constexpr int EMPTY_RUNS_FACTOR = 5;
// The companion reads with one thread per core by default, at most this many.
constexpr unsigned MAX_DEFAULT_READERS = 6;
// Every core of the machine the figures are taken on.
constexpr unsigned MANY_READERS = 15;
// How far the companion's counts may stray from the reference's before the two are taken to
// have seen different trees: names that differ only in case within one directory are one
// name twice to the reference and a name and an alias to the companion.
constexpr double COUNT_TOLERANCE = 0.01;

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
    CContender(std::vector<std::string> arrArgs, std::vector<std::string> arrEnv = {})
        : m_arrArgs(std::move(arrArgs)), m_arrEnv(std::move(arrEnv)) {}

    std::string RunForOutput(int fdOutput) const {
        return ::RunForOutput(m_arrArgs, m_arrEnv, fdOutput);
    }
    void RunTimed() {
        const CProcessFigures figures = RunProcess(m_arrArgs, m_arrEnv);
        m_arrWall.push_back(figures.m_dWallSeconds);
        m_arrCpu.push_back(figures.m_dCpuSeconds);
        m_arrPeakKiB.push_back(static_cast<double>(figures.m_nPeakKiB));
    }

    double Wall(std::size_t nRun) const { return m_arrWall[nRun]; }
    std::size_t GetRuns() const { return m_arrWall.size(); }
    double BestWall() const { return *std::min_element(m_arrWall.begin(), m_arrWall.end()); }
    double MedianWall() const { return Median(m_arrWall); }
    double MedianCpu() const { return Median(m_arrCpu); }
    double MedianPeakKiB() const { return Median(m_arrPeakKiB); }

private:
    std::vector<std::string> m_arrArgs;
    std::vector<std::string> m_arrEnv;
    std::vector<double> m_arrWall;
    std::vector<double> m_arrCpu;
    std::vector<double> m_arrPeakKiB;
};

// A contender and the reference walk it is held to, run in turn.
struct CPair {
    std::string m_strWhat;
    CContender m_contender;
    unsigned m_nThreads; // the reference's
    CContender m_reference;

    void RunTimed() {
        m_contender.RunTimed();
        m_reference.RunTimed();
    }
    // The median of the pairs' ratios: a run and its reference share whatever else the
    // machine was doing at the time.
    double MedianRatio() const {
        std::vector<double> arrRatios;
        for (std::size_t i = 0; i < m_contender.GetRuns(); ++i)
            arrRatios.push_back(m_contender.Wall(i) / m_reference.Wall(i));
        return Median(arrRatios);
    }
};

std::string g_strCli;

std::string ReferenceWalkPath() {
    return OwnDirectory() + "/twinscan-reference-walk";
}

std::string DriveTable(const std::string& strRoot) {
    return "TWINSCAN_DRIVES=c=" + strRoot;
}

CContender Companion(const std::string& strRoot, const char* pszReaders) {
    // A bare name takes the variable out of the companion's environment: its default.
    return CContender({g_strCli}, {DriveTable(strRoot), pszReaders});
}

CContender Reference(const std::string& strRoot, unsigned nThreads) {
    return CContender({ReferenceWalkPath(), strRoot, "--threads", std::to_string(nThreads)});
}

std::filesystem::path MakeEmptyDirectory() {
    std::string strTemplate = (std::filesystem::temp_directory_path() / "twinscan-empty-XXXXXX");
    if (mkdtemp(strTemplate.data()) == nullptr)
        Fail("cannot make an empty directory in " +
             std::filesystem::temp_directory_path().string());
    return strTemplate;
}

// The reference's "name value" lines, less its thread count and time.
std::map<std::string, std::uint64_t> ParseReferenceCounts(const std::string& strOutput) {
    std::map<std::string, std::uint64_t> mapCounts;
    std::istringstream stream(strOutput);
    std::string strName;
    std::string strValue;
    while (stream >> strName >> strValue) {
        if (strName != "threads" && strName != "seconds")
            mapCounts[strName] = std::strtoull(strValue.c_str(), nullptr, 10);
    }
    if (mapCounts.count("files") == 0)
        Fail("the reference walk printed no counts");
    return mapCounts;
}

struct CCompanionCounts {
    std::uint64_t m_nNames = 0;
    std::uint64_t m_nDuplicates = 0;
};

// The outcome line the companion writes on standard error when it is not a terminal.
CCompanionCounts ParseCompanionCounts(const std::string& strErrors) {
    const std::size_t nEnd = strErrors.find(" file names found");
    const std::size_t nStart = nEnd == std::string::npos ? nEnd : strErrors.rfind('\n', nEnd);
    CCompanionCounts counts;
    unsigned long long nNames = 0;
    unsigned long long nDuplicates = 0;
    if (nEnd == std::string::npos ||
        std::sscanf(strErrors.c_str() + (nStart == std::string::npos ? 0 : nStart + 1),
                    "%llu file names found, %llu duplicated files", &nNames, &nDuplicates) != 2)
        Fail("the companion wrote no outcome line: " + strErrors);
    counts.m_nNames = nNames;
    counts.m_nDuplicates = nDuplicates;
    return counts;
}

bool Near(std::uint64_t nCompanion, std::uint64_t nReference) {
    const double dDifference =
        std::abs(static_cast<double>(nCompanion) - static_cast<double>(nReference));
    return dDifference <= COUNT_TOLERANCE * static_cast<double>(nReference);
}

long long Difference(std::uint64_t a, std::uint64_t b) {
    return static_cast<long long>(a) - static_cast<long long>(b);
}

// The untimed pass: every contender once, the counts of the reference and of the companion
// each the same on every thread count, and the companion's near the reference's. Returns the
// files found.
std::uint64_t WarmUp(std::vector<CPair>& arrPairs, const std::vector<unsigned>& arrThreads) {
    std::map<std::string, std::uint64_t> mapCounts;
    CCompanionCounts companion;
    for (std::size_t i = 0; i < arrPairs.size(); ++i) {
        const std::map<std::string, std::uint64_t> mapThese =
            ParseReferenceCounts(arrPairs[i].m_reference.RunForOutput(STDOUT_FILENO));
        if (i == 0)
            mapCounts = mapThese;
        else if (mapThese != mapCounts)
            Fail("the reference walk counted otherwise on " + std::to_string(arrThreads[i]) +
                 " threads than on " + std::to_string(arrThreads[0]) + ": is the tree changing?");
        const std::string strErrors = arrPairs[i].m_contender.RunForOutput(STDERR_FILENO);
        if (i >= arrThreads.size())
            continue;
        const CCompanionCounts these = ParseCompanionCounts(strErrors);
        if (i != 0 && (these.m_nNames != companion.m_nNames ||
                       these.m_nDuplicates != companion.m_nDuplicates))
            Fail("the companion counted otherwise with " + std::to_string(arrThreads[i]) +
                 " readers than with " + std::to_string(arrThreads[0]));
        companion = these;
    }
    std::string strThreads;
    for (unsigned nThreads : arrThreads)
        strThreads += (strThreads.empty() ? "" : ", ") + std::to_string(nThreads);
    std::printf("  reference: %llu files in %llu directories (%llu unreadable, %llu types looked "
                "up); %llu names, %llu of them twice or more, their %llu files statted (%llu "
                "not found); the same on %s threads\n",
                static_cast<unsigned long long>(mapCounts["files"]),
                static_cast<unsigned long long>(mapCounts["directories"]),
                static_cast<unsigned long long>(mapCounts["unreadable"]),
                static_cast<unsigned long long>(mapCounts["type-lookups"]),
                static_cast<unsigned long long>(mapCounts["names"]),
                static_cast<unsigned long long>(mapCounts["twin-names"]),
                static_cast<unsigned long long>(mapCounts["statted"]),
                static_cast<unsigned long long>(mapCounts["stat-failed"]), strThreads.c_str());
    const std::uint64_t nTwinFiles = mapCounts["statted"] + mapCounts["stat-failed"];
    std::printf("  companion: %llu file names found, %llu duplicated files (%+lld names, %+lld "
                "files against the reference)\n",
                static_cast<unsigned long long>(companion.m_nNames),
                static_cast<unsigned long long>(companion.m_nDuplicates),
                Difference(companion.m_nNames, mapCounts["names"]),
                Difference(companion.m_nDuplicates, nTwinFiles));
    if (!Near(companion.m_nNames, mapCounts["names"]) || !Near(companion.m_nDuplicates, nTwinFiles))
        std::printf("  WARNING: the companion and the reference differ by more than %.0f%%: "
                    "they did not see the same tree\n",
                    COUNT_TOLERANCE * 100);
    return mapCounts["files"];
}

void PrintPair(const CPair& pair, bool bGoal) {
    const std::string strLabel = pair.m_strWhat + " / " + std::to_string(pair.m_nThreads) +
                                 (pair.m_nThreads == 1 ? " thread" : " threads");
    std::printf("  %-34s %8.3f s %8.3f s %8.0f KiB %8.3f s %8.3f s %7.2fx", strLabel.c_str(),
                pair.m_contender.MedianWall(), pair.m_contender.MedianCpu(),
                pair.m_contender.MedianPeakKiB(), pair.m_reference.MedianWall(),
                pair.m_reference.MedianCpu(), pair.MedianRatio());
    if (bGoal)
        std::printf("   goal <= %.2fx  %s", GOAL_RATIO, Verdict(pair.MedianRatio() <= GOAL_RATIO));
    std::printf("\n");
}

void PrintMemory(const std::string& strWhat, const CContender& cli, long nEmptyKiB,
                 std::uint64_t nFiles) {
    const double dGrowth = (cli.MedianPeakKiB() - static_cast<double>(nEmptyKiB)) * 1024.0;
    const double dPerFile = nFiles ? dGrowth / static_cast<double>(nFiles) : 0.0;
    std::printf("    %-32s %7.1f bytes per file found   goal <= %.0f  %s\n", strWhat.c_str(),
                dPerFile, GOAL_BYTES_PER_FILE, Verdict(dPerFile <= GOAL_BYTES_PER_FILE));
}

int RunTreeBench(const std::string& strTree, int nRuns) {
    std::printf("tree %s: %d pair%s a row after one warm-up pass of each (warm cache), load %s\n",
                strTree.c_str(), nRuns, nRuns == 1 ? "" : "s", LoadAverage().c_str());
    std::printf("  companion %s\n", g_strCli.c_str());

    const std::filesystem::path empty = MakeEmptyDirectory();
    const long nEmptyKiB = RunProcess({g_strCli}, {DriveTable(empty.string())}).m_nPeakKiB;
    std::filesystem::remove(empty);

    const unsigned nDefaultReaders =
        std::clamp(std::thread::hardware_concurrency(), 1U, MAX_DEFAULT_READERS);
    const std::vector<unsigned> arrThreads = {1, nDefaultReaders, MANY_READERS};
    std::vector<CPair> arrPairs;
    for (const unsigned nReaders : arrThreads) {
        const std::string strReaders = "TWINSCAN_READERS=" + std::to_string(nReaders);
        arrPairs.push_back({nReaders == 1 ? "1 reader" : std::to_string(nReaders) + " readers",
                            Companion(strTree, strReaders.c_str()), nReaders,
                            Reference(strTree, nReaders)});
    }
    // The default row runs the companion as it starts without the variable.
    arrPairs[1].m_strWhat += " (default)";
    arrPairs[1].m_contender = Companion(strTree, "TWINSCAN_READERS");
    const std::string strFd = FindInPath("fdfind");
    // Names only, hidden entries left out as the search leaves them: what fd can tell from
    // the listing alone, as the reference does.
    if (!strFd.empty())
        arrPairs.push_back(
            {"fdfind by name",
             CContender({strFd, "--no-ignore", "--type", "f", "--threads",
                         std::to_string(MANY_READERS), "--color", "never", ".", strTree}),
             MANY_READERS, Reference(strTree, MANY_READERS)});
    const std::uint64_t nFiles = WarmUp(arrPairs, arrThreads);
    for (int i = 0; i < nRuns; ++i) {
        for (CPair& pair : arrPairs)
            pair.RunTimed();
    }

    std::printf("  %-34s %-34s %-21s %9s\n", "", "----------- companion ------------",
                "-- reference walk ---", "median of");
    std::printf("  %-34s %10s %10s %12s %10s %10s %9s\n", "", "wall", "CPU", "peak RSS", "wall",
                "CPU", "ratios");
    for (std::size_t i = 0; i < arrThreads.size(); ++i)
        PrintPair(arrPairs[i], true);
    if (strFd.empty())
        std::printf("  fdfind is not installed (tools/install-deps --bench installs it)\n");
    else {
        PrintPair(arrPairs.back(), false);
        std::printf("  (fd checks the reference: below 1.00x the reference is not the least a walk "
                    "takes)\n");
    }
    std::printf("  peak memory above the companion's empty run (%ld KiB):\n", nEmptyKiB);
    PrintMemory(arrPairs[0].m_strWhat, arrPairs[0].m_contender, nEmptyKiB, nFiles);
    PrintMemory(arrPairs[1].m_strWhat, arrPairs[1].m_contender, nEmptyKiB, nFiles);
    std::printf("  load at the end %s\n", LoadAverage().c_str());
    return 0;
}

int RunEmptyBench(int nRuns) {
    const std::filesystem::path empty = MakeEmptyDirectory();
    CContender cli({g_strCli}, {DriveTable(empty.string())});
    CContender reference = Reference(empty.string(), 1);
    cli.RunForOutput(STDERR_FILENO);
    reference.RunForOutput(STDOUT_FILENO);
    for (int i = 0; i < nRuns * EMPTY_RUNS_FACTOR; ++i) {
        cli.RunTimed();
        reference.RunTimed();
    }
    std::filesystem::remove(empty);
    std::printf("empty drive: %d runs of each, load %s\n", nRuns * EMPTY_RUNS_FACTOR,
                LoadAverage().c_str());
    std::printf("  companion %s\n", g_strCli.c_str());
    std::printf("  %-40s %10s %10s %10s %12s\n", "", "best", "median", "CPU", "peak RSS");
    const auto Print = [](const char* pszLabel, const CContender& contender) {
        std::printf("  %-40s %8.3f s %8.3f s %8.3f s %8.0f KiB\n", pszLabel, contender.BestWall(),
                    contender.MedianWall(), contender.MedianCpu(), contender.MedianPeakKiB());
    };
    Print("(a) twinscan-cli on an empty drive", cli);
    Print("(b) reference walk of an empty directory", reference);
    const double dAboveMs = (cli.MedianWall() - reference.MedianWall()) * 1000;
    std::printf("  %-40s %7.1f ms (%.1fx)   goal <= %.0f ms  %s\n", "(a) - (b)", dAboveMs,
                cli.MedianWall() / reference.MedianWall(), GOAL_EMPTY_ABOVE_MS,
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

// The options after the operands: --runs N and, where allowed, --cli PATH, each at most once.
bool ParseOptions(int argc, char** argv, int nFirst, int& nRuns, bool bCliAllowed = true) {
    bool bRuns = false;
    bool bCli = false;
    for (int i = nFirst; i < argc; i += 2) {
        if (i + 1 == argc)
            return false;
        if (std::strcmp(argv[i], "--runs") == 0 && !std::exchange(bRuns, true)) {
            if (!ParseNumber(argv[i + 1], 1, nRuns))
                return false;
        } else if (bCliAllowed && std::strcmp(argv[i], "--cli") == 0 &&
                   !std::exchange(bCli, true)) {
            g_strCli = std::filesystem::absolute(argv[i + 1]).string();
        } else {
            return false;
        }
    }
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: twinscan-search-bench TREE [--runs N] [--cli PATH]\n"
                         "       twinscan-search-bench --empty [--runs N] [--cli PATH]\n"
                         "       twinscan-search-bench --build-only NRECORDS [--runs N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int nRuns = DEFAULT_RUNS;
    g_strCli = std::filesystem::path(OwnDirectory()).parent_path() / "twinscan-cli";
    if (argc >= 3 && std::strcmp(argv[1], "--build-only") == 0) {
        std::uint64_t nRecords = 0;
        if (!ParseNumber<std::uint64_t>(argv[2], 1, nRecords) ||
            !ParseOptions(argc, argv, 3, nRuns, false))
            return Usage();
        return RunBuildOnly(nRecords, nRuns);
    }
    const bool bEmpty = argc >= 2 && std::strcmp(argv[1], "--empty") == 0;
    if (argc < 2 || (argv[1][0] == '-' && !bEmpty) || !ParseOptions(argc, argv, 2, nRuns))
        return Usage();
    if (access(g_strCli.c_str(), X_OK) != 0)
        Fail("no companion to run at " + g_strCli);
    if (bEmpty)
        return RunEmptyBench(nRuns);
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
