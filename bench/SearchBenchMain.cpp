// twinscan-search-bench TREE [--runs N]
// twinscan-search-bench --build-only NRECORDS [--runs N]
//
// Measures the whole search (the walk with every file filed in the name index, then the sorted
// duplicate list) over TREE mapped as drive c:, against the two obvious alternatives: a bare
// getdents64 + fstatat walk of the same tree in the same process, and find | sort through the
// shell. One untimed pass of each kind warms the cache; then the three kinds take turns, N runs
// each, and the best and the median of each are printed. Peak memory is measured in a child
// forked before this process has searched at all, so that memory its allocator keeps from
// earlier searches cannot hide the search's real demand.
//
// --build-only fills an index with NRECORDS synthetic records and times the sorted list alone.

#include "BareWalk.h"
#include "SyntheticIndex.h"
#include "afx/StatusBar.h"
#include "doc/TwinlyDoc.h"
#include "dos/DriveTable.h"
#include "view/TwinlyView.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

using CClock = std::chrono::steady_clock;

constexpr int DEFAULT_RUNS = 5;
constexpr double GOAL_WALK_RATIO = 1.5;
constexpr double GOAL_BYTES_PER_FILE = 150;
// "Well under a second" for a million records.
constexpr double GOAL_BUILD_SECONDS = 0.5;
constexpr std::uint64_t SYNTHETIC_SEED = 1;

double SecondsSince(CClock::time_point start) {
    return std::chrono::duration<double>(CClock::now() - start).count();
}

const char* Verdict(bool bMet) {
    return bMet ? "met" : "MISSED";
}

[[noreturn]] void Fail(const std::string& strWhat) {
    std::fprintf(stderr, "twinscan-search-bench: %s\n", strWhat.c_str());
    std::exit(1);
}

class CTimings {
public:
    void Add(double dSeconds) { m_arrSeconds.push_back(dSeconds); }
    double Best() const { return *std::min_element(m_arrSeconds.begin(), m_arrSeconds.end()); }
    double Median() const {
        std::vector<double> arrSorted = m_arrSeconds;
        std::sort(arrSorted.begin(), arrSorted.end());
        const std::size_t nMiddle = arrSorted.size() / 2;
        return arrSorted.size() % 2 ? arrSorted[nMiddle]
                                    : (arrSorted[nMiddle - 1] + arrSorted[nMiddle]) / 2;
    }

private:
    std::vector<double> m_arrSeconds;
};

void PrintTimings(const char* pszWhat, const CTimings& timings) {
    std::printf("  %-22s %9.3f s %9.3f s\n", pszWhat, timings.Best(), timings.Median());
}

void PrintRatio(const char* pszWhat, const CTimings& a, const CTimings& b, double dGoal) {
    const double dMedian = a.Median() / b.Median();
    std::printf("  %-22s %9.2f   %9.2f     goal < %.1f (median)  %s\n", pszWhat,
                a.Best() / b.Best(), dMedian, dGoal, Verdict(dMedian < dGoal));
}

struct CIndexCounts {
    std::uint64_t m_nRecords = 0;         // every group's records together
    std::uint64_t m_nNames = 0;           // keys of the index
    std::uint64_t m_nDuplicatedNames = 0; // keys with two records or more
    std::uint64_t m_nListEntries = 0;     // records in the duplicate list
};

CIndexCounts CountIndex(const CTwinlyDoc& doc) {
    CIndexCounts counts;
    counts.m_nNames = static_cast<std::uint64_t>(doc.m_mapNames.GetCount());
    counts.m_nListEntries = static_cast<std::uint64_t>(doc.m_listDuplicates.GetCount());
    for (POSITION pos = doc.m_mapNames.GetStartPosition(); pos;) {
        CString strName;
        CObject* pGroup = nullptr;
        doc.m_mapNames.GetNextAssoc(pos, strName, pGroup);
        const auto nCount = static_cast<std::uint64_t>(static_cast<CObList*>(pGroup)->GetCount());
        counts.m_nRecords += nCount;
        counts.m_nDuplicatedNames += nCount >= 2 ? 1 : 0;
    }
    return counts;
}

void PrintIndex(const CIndexCounts& counts) {
    std::printf("  names %llu, %llu of them duplicated; duplicate list %llu entries\n",
                static_cast<unsigned long long>(counts.m_nNames),
                static_cast<unsigned long long>(counts.m_nDuplicatedNames),
                static_cast<unsigned long long>(counts.m_nListEntries));
}

struct CSearchFigures {
    CIndexCounts m_counts;
    double m_dSeconds = 0; // from setting the drive table to the end of the duplicate list
    double m_dBuildSeconds = 0;
};

// One search of the tree as drive c:, as the Search command runs it, on a fresh document. The
// document's release is not timed: the program does it at the start of the next search.
CSearchFigures RunSearch(const std::string& strRoot) {
    CTwinlyDoc doc;
    CStatusBar bar;
    CSearchFigures figures;
    const CClock::time_point start = CClock::now();
    DosSetDriveTable(("c=" + strRoot).c_str());
    doc.m_bSearching = TRUE;
    if (!CTwinlyView::ScanDirectory(CString("c:\\*.*"), &doc, &bar))
        Fail("the search of " + strRoot + " stopped before its end");
    const CClock::time_point startBuild = CClock::now();
    doc.BuildDuplicateList();
    figures.m_dBuildSeconds = SecondsSince(startBuild);
    figures.m_dSeconds = SecondsSince(start);
    doc.m_bSearching = FALSE;
    figures.m_counts = CountIndex(doc);
    return figures;
}

CBareWalk::CCounts RunBareWalk(const std::string& strTree) {
    CBareWalk walk;
    if (!walk.Run(strTree.c_str()))
        Fail("cannot open " + strTree);
    return walk.GetCounts();
}

// find | sort through the shell, the tree handed over as "$1" so that no name is parsed.
void RunPipeline(const std::string& strTree) {
    const char* pszScript =
        R"(find "$1" -type f -printf '%f\t%T@\t%s\t%h\n' | LC_ALL=C sort >/dev/null)";
    const char* apszArgs[] = {"sh", "-c", pszScript, "sh", strTree.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(apszArgs), environ) != 0)
        Fail("cannot start /bin/sh");
    int nStatus = 0;
    if (waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
        Fail("the find | sort pipeline failed");
}

long ReadHighWaterKiB() {
    std::ifstream status("/proc/self/status");
    constexpr std::string_view FIELD = "VmHWM:";
    for (std::string strLine; std::getline(status, strLine);)
        if (strLine.starts_with(FIELD))
            return std::strtol(strLine.c_str() + FIELD.size(), nullptr, 10);
    Fail("no VmHWM in /proc/self/status");
}

// Two directories and three files, two of them sharing a name: a search of it runs every path
// of a real search once (listing, recursion, a new group, a second record, the sorted list)
// and makes the allocations that stay, so that they count in the baseline.
std::filesystem::path MakeWarmUpTree() {
    std::string strTemplate = (std::filesystem::temp_directory_path() / "twinscan-warmup-XXXXXX");
    if (mkdtemp(strTemplate.data()) == nullptr)
        Fail("cannot make a warm-up tree in " + std::filesystem::temp_directory_path().string());
    std::filesystem::path root = strTemplate;
    std::filesystem::create_directory(root / "sub");
    for (const char* pszFile : {"readme.txt", "sub/readme.txt", "sub/setup.exe"})
        std::ofstream(root / pszFile) << "warm-up\n";
    return root;
}

struct CMemoryFigures {
    long m_nBaselineKiB = 0; // VmHWM after the warm-up search
    long m_nPeakKiB = 0;     // VmHWM after the search of the tree
    std::uint64_t m_nFiles = 0;
};

CMemoryFigures MeasureHere(const std::string& strTree) {
    const std::filesystem::path warmUp = MakeWarmUpTree();
    RunSearch(warmUp.string());
    std::filesystem::remove_all(warmUp);
    CMemoryFigures figures;
    figures.m_nBaselineKiB = ReadHighWaterKiB();
    figures.m_nFiles = RunSearch(strTree).m_counts.m_nRecords;
    figures.m_nPeakKiB = ReadHighWaterKiB();
    return figures;
}

CMemoryFigures MeasureInChild(const std::string& strTree) {
    int afdPipe[2];
    if (pipe(afdPipe) != 0)
        Fail("cannot make a pipe");
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        Fail("cannot fork");
    if (pid == 0) {
        close(afdPipe[0]);
        const CMemoryFigures figures = MeasureHere(strTree);
        const bool bWritten = write(afdPipe[1], &figures, sizeof figures) == sizeof figures;
        _exit(bWritten ? 0 : 1);
    }
    close(afdPipe[1]);
    CMemoryFigures figures;
    const bool bRead = read(afdPipe[0], &figures, sizeof figures) == sizeof figures;
    close(afdPipe[0]);
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    if (!bRead || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
        Fail("the memory run failed");
    return figures;
}

void PrintMemory(const CMemoryFigures& memory) {
    const long nGrowthKiB = memory.m_nPeakKiB - memory.m_nBaselineKiB;
    const double dBytesPerFile = memory.m_nFiles == 0 ? 0.0
                                                      : static_cast<double>(nGrowthKiB) * 1024.0 /
                                                            static_cast<double>(memory.m_nFiles);
    std::printf("  peak memory: VmHWM %ld KiB after warm-up, %ld KiB after the search\n",
                memory.m_nBaselineKiB, memory.m_nPeakKiB);
    std::printf("  %-22s %9.1f bytes per file found      goal < %.0f  %s\n", "(peak - baseline)",
                dBytesPerFile, GOAL_BYTES_PER_FILE, Verdict(dBytesPerFile < GOAL_BYTES_PER_FILE));
}

int RunTreeBench(const std::string& strTree, int nRuns) {
    std::printf("tree %s: %d runs of each after one warm-up pass (warm cache)\n", strTree.c_str(),
                nRuns);
    const CMemoryFigures memory = MeasureInChild(strTree);

    const CBareWalk::CCounts walked = RunBareWalk(strTree);
    CSearchFigures search = RunSearch(strTree);
    RunPipeline(strTree);

    CTimings searchTimes, buildTimes, walkTimes, pipelineTimes;
    for (int i = 0; i < nRuns; ++i) {
        search = RunSearch(strTree);
        searchTimes.Add(search.m_dSeconds);
        buildTimes.Add(search.m_dBuildSeconds);
        CClock::time_point start = CClock::now();
        RunBareWalk(strTree);
        walkTimes.Add(SecondsSince(start));
        start = CClock::now();
        RunPipeline(strTree);
        pipelineTimes.Add(SecondsSince(start));
    }

    const std::uint64_t nFound = search.m_counts.m_nRecords;
    std::printf("  files found %llu; bare walk: %llu regular files in %llu directories, %llu "
                "neither hidden nor under a hidden directory (%s), %llu unreadable directories\n",
                static_cast<unsigned long long>(nFound),
                static_cast<unsigned long long>(walked.m_nFiles),
                static_cast<unsigned long long>(walked.m_nDirectories),
                static_cast<unsigned long long>(walked.m_nVisibleFiles),
                walked.m_nVisibleFiles == nFound ? "same as found" : "DIFFERS FROM FOUND",
                static_cast<unsigned long long>(walked.m_nUnreadable));
    PrintIndex(search.m_counts);
    std::printf("  %-22s %11s %11s\n", "", "best", "median");
    PrintTimings("(a) twinscan search", searchTimes);
    PrintTimings("    BuildDuplicateList", buildTimes);
    PrintTimings("(b) bare walk", walkTimes);
    PrintTimings("(c) find | sort", pipelineTimes);
    PrintRatio("(a)/(b)", searchTimes, walkTimes, GOAL_WALK_RATIO);
    PrintRatio("(a)/(c)", searchTimes, pipelineTimes, 1.0);
    PrintMemory(memory);
    return 0;
}

int RunBuildOnly(std::uint64_t nRecords, int nRuns) {
    CTwinlyDoc doc;
    const CClock::time_point start = CClock::now();
    CSyntheticIndex::Fill(doc, nRecords, SYNTHETIC_SEED);
    const double dFillSeconds = SecondsSince(start);
    CTimings buildTimes;
    for (int i = 0; i < nRuns; ++i) {
        doc.m_listDuplicates.RemoveAll();
        const CClock::time_point startBuild = CClock::now();
        doc.BuildDuplicateList();
        buildTimes.Add(SecondsSince(startBuild));
    }
    const CIndexCounts counts = CountIndex(doc);
    std::printf("synthetic index: %llu records filed with AddFile in %.3f s; %d runs\n",
                static_cast<unsigned long long>(counts.m_nRecords), dFillSeconds, nRuns);
    PrintIndex(counts);
    std::printf("  %-22s %9.1f ms (best) %9.1f ms (median)   goal < %.0f ms  %s\n",
                "BuildDuplicateList", buildTimes.Best() * 1000, buildTimes.Median() * 1000,
                GOAL_BUILD_SECONDS * 1000, Verdict(buildTimes.Median() < GOAL_BUILD_SECONDS));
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
