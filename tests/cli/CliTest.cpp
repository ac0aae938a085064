#include "CliRun.h"
#include "core/FileDescriptor.h"
#include "doc/TwinlyDoc.h"
#include "dos/DriveTable.h"
#include "engine/DirectoryWalk.h"
#include "engine/DriveSearch.h"
#include "engine/FileInfo.h"
#include "engine/SearchProgress.h"
#include "support/SavedListStream.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Keeps just the latest status text, which is the outcome line once ReportOutcome has run.
struct CLastText : CSearchProgress {
    void SetStatusText(LPCSTR lpszText) override { m_strText = lpszText; }
    void LetOneMessageThrough() override {}
    std::string m_strText;
};

// Stops at the end of the data as well as at an error and returns what came before. On a pipe the
// end comes only when each copy of the write end is closed, so a caller that forks must close its
// own copy first.
std::string ReadAll(int fd) {
    std::string strText;
    char achBuffer[4096];
    for (ssize_t n; (n = read(fd, achBuffer, sizeof achBuffer)) > 0;)
        strText.append(achBuffer, static_cast<std::size_t>(n));
    return strText;
}

// A separate void function because ASSERT_EQ returns from the function it stands in; a failure
// ends this helper, not the test that called it.
void MakeLinkTo(const std::string& strTarget, const std::string& strLink) {
    ASSERT_EQ(symlink(strTarget.c_str(), strLink.c_str()), 0);
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // README.TXT lies in three directories, SETUP.EXE in two and ONLY.TXT in one: three names,
        // of which two repeat, so five files are listed. The outcome lines expected below rest on
        // these counts.
        for (const char* pszPath : {"c/DOS/README.TXT", "c/UTIL/README.TXT", "c/UTIL/SETUP.EXE",
                                    "d/SETUP.EXE", "d/BACKUP/README.TXT", "d/ONLY.TXT"})
            m_tree.MakeFile(pszPath, 1000);
        m_strTable = "c=" + m_tree.Path("c") + ";d=" + m_tree.Path("d");
    }

    // The list the program's own search gives for the same drives, as text lines.
    std::string ListOfTheProgram() {
        DosSetDriveTable(m_strTable.c_str());
        CTwinlyDoc doc;
        CLastText progress;
        doc.m_strDrives = "c\nd\n";
        doc.m_bSearching = TRUE;
        const BOOL bCompleted =
            CDriveSearch::WalkDrives(doc.m_strDrives, [&](const CString& strPattern) {
                return CDirectoryWalk::Scan(strPattern, &doc, &progress);
            });
        CDriveSearch::ReportOutcome(bCompleted, &doc, &progress);
        EXPECT_EQ(progress.m_strText, "3 file names found, 5 duplicated files");
        std::string strList;
        for (POSITION pos = doc.m_listDuplicates.GetHeadPosition(); pos;)
            strList +=
                static_cast<const CFileInfo*>(doc.m_listDuplicates.GetNext(pos))->GetTextLine();
        return strList;
    }

    CTempTree m_tree;
    std::string m_strTable;
};

TEST_F(CliTest, PrintsTheListTheProgramBuilds) {
    const std::string strExpected = ListOfTheProgram();
    // Guards the comparisons below, which two empty lists would pass as well.
    EXPECT_FALSE(strExpected.empty());
    const CCommandRun all = RunCli(m_strTable, "");
    EXPECT_EQ(all.m_nExit, 0);
    EXPECT_EQ(all.m_strOut, strExpected) << "every drive of the table";
    // The table holds c alone. The arguments name d before c and give the path of d last, yet the
    // list must equal the one made from the full table.
    const CCommandRun given = RunCli("c=" + m_tree.Path("c"), "d c '"
                                                              "d=" +
                                                                  m_tree.Path("d") + "'");
    EXPECT_EQ(given.m_nExit, 0);
    EXPECT_EQ(given.m_strOut, strExpected) << "drives in letter order, one given by its path";
}

// Reading directories ahead on other threads changes nothing the search finds: the same lines
// in the same order, and the same saved list, on a generated tree and on hostile names.
TEST_F(CliTest, ReadingAheadGivesTheSameListAsOneReader) {
    // A fixed seed and a generator of its own make the tree repeatable. The product wraps at 32
    // bits, and the lowest eight bits are dropped because they repeat after short periods in such
    // a generator.
    std::uint32_t nSeed = 12345;
    const auto Next = [&nSeed](std::uint32_t nBound) {
        nSeed = nSeed * 1103515245u + 12345u;
        return (nSeed >> 8) % nBound;
    };
    const char* const apszNames[] = {"README.TXT",         "readme.txt", "Readme.Txt", "setup.exe",
                                     "Long file name.doc", "a b",        "Ümlaut.txt", "x.tar.gz",
                                     "MAKEFILE",           ".profile",   "index.html", "data.bin"};
    std::vector<std::string> arrDirs = {"g"};
    for (int i = 0; i < 60; ++i) {
        // The parent is drawn from the directories made so far, so it exists already and the tree
        // grows to uneven depths.
        const std::string& strParent = arrDirs[Next(static_cast<std::uint32_t>(arrDirs.size()))];
        // Seven is tested before five: 0 gives ".hid0", 5 gives "Sub Dir 5", and 35, which both
        // divide, gives ".hid35".
        arrDirs.push_back(strParent + "/" +
                          (i % 7 == 0   ? ".hid"
                           : i % 5 == 0 ? "Sub Dir "
                                        : "d") +
                          std::to_string(i));
        m_tree.MakeDir(arrDirs.back());
    }
    for (int i = 0; i < 1500; ++i) {
        const std::string& strDir = arrDirs[Next(static_cast<std::uint32_t>(arrDirs.size()))];
        // Forty prefixes times twelve names make 480 spellings for 1500 files, so names repeat
        // often, and some differ in case alone.
        m_tree.MakeFile(strDir + "/" + std::to_string(Next(40)) + apszNames[Next(12)], Next(5000));
    }
    m_tree.MakeDir("g/empty");
    MakeLinkTo(m_tree.Path("g/d1"), m_tree.Path("g/link"));
    const std::string strTable = "c=" + m_tree.Path("g") + ";d=" + m_tree.Path("c");
    // Both lists are saved beside g and c, not inside them, so the second run does not come across
    // the file the first has written.
    const std::string strOne = m_tree.Path("one.lst");
    const std::string strMany = m_tree.Path("many.lst");
    const CCommandRun one = RunCli(strTable, "--save '" + strOne + "'", "TWINSCAN_READERS=1");
    const CCommandRun many = RunCli(strTable, "--save '" + strMany + "'", "TWINSCAN_READERS=6");
    EXPECT_EQ(one.m_nExit, 0);
    EXPECT_EQ(many.m_nExit, 0);
    // Makes sure that the comparison below is about a list of some length.
    EXPECT_GT(std::count(one.m_strOut.begin(), one.m_strOut.end(), '\n'), 100);
    EXPECT_EQ(many.m_strOut, one.m_strOut);
    EXPECT_EQ(ReadFile(strMany), ReadFile(strOne));
}

TEST_F(CliTest, SavesTheListStreamAndRefusesBadArguments) {
    const std::string strSaved = m_tree.Path("list.lst");
    EXPECT_EQ(RunCli(m_strTable, "--save '" + strSaved + "'").m_nExit, 0);
    const std::string strBytes = ReadFile(strSaved);
    // The count 5, the mark of a new class, schema 1 and the name length 9 are two bytes each, low
    // byte first, and the nine letters make 17. The length is passed because the text holds zero
    // bytes. The literal is split before the name because C is a hexadecimal digit and would be
    // drawn into the escape.
    EXPECT_EQ(strBytes.substr(0, 17), std::string("\x05\x00\xFF\xFF\x01\x00\x09\x00"
                                                  "CFileInfo",
                                                  17));

    // A letter the table lacks, an option without its file, an unknown option, two letters in one
    // argument and a drive that is no letter.
    for (const char* pszArgs : {"q", "--save", "--bogus", "cd", "1=/tmp"})
        EXPECT_EQ(RunCli(m_strTable, pszArgs).m_nExit, 2) << pszArgs;
}

// A save that fails says why as the window would, exits with 1 and leaves the file of that
// name as it was: an old one unchanged, none where there was none.
TEST_F(CliTest, AFailedSaveSaysWhyAndLeavesTheFileAsItWas) {
    const std::string strReadOnly = m_tree.Path("ro.lst");
    std::ofstream(strReadOnly) << "old list";
    chmod(strReadOnly.c_str(), 0444);
    const std::string strFifo = m_tree.Path("fifo.lst");
    ASSERT_EQ(mkfifo(strFifo.c_str(), 0644), 0);
    const std::string strErrors = m_tree.Path("errors");
    const struct {
        std::string strTarget;
        std::string strSaid;
    } arrRows[] = {
        {strReadOnly,
         "Unable to write to " + strReadOnly + ", it is read-only or opened by someone else."},
        {m_tree.Path("none/x.lst"), m_tree.Path("none/x.lst") + "\nCannot find this file."},
        {strFifo, "Unable to write to " + strFifo + ", it is read-only or opened by someone else."},
        {"/dev/ptmx", "Unable to write to /dev/ptmx, it is read-only or opened by someone else."},
        {"/dev/null", "Unable to write to /dev/null, it is read-only or opened by someone else."},
    };
    for (const auto& row : arrRows) {
        // A companion that waited for the FIFO's reader, or for a terminal no one reads, would
        // be stopped by the watchdog.
        EXPECT_EQ(RunCli(m_strTable, "--save '" + row.strTarget + "'", "timeout -s KILL 30 env",
                         strErrors)
                      .m_nExit,
                  1)
            << row.strTarget;
        EXPECT_NE(ReadFile(strErrors).find("twinscan-cli: " + row.strSaid), std::string::npos)
            << ReadFile(strErrors);
    }
    EXPECT_EQ(ReadFile(strReadOnly), "old list");
    EXPECT_FALSE(std::filesystem::exists(m_tree.Path("none")));
}

// Standard output that takes nothing fails the run whatever it was to hold, and says so.
TEST_F(CliTest, OutputThatCannotBeWrittenFailsTheRun) {
    const std::string strErrors = m_tree.Path("errors");
    for (const char* pszArgs : {"", "--host-paths", "-0", "--help", "--version"}) {
        EXPECT_EQ(RunCli(m_strTable, std::string(pszArgs) + " >/dev/full", "", strErrors).m_nExit,
                  1)
            << pszArgs;
        EXPECT_NE(ReadFile(strErrors).find("twinscan-cli: standard output: " +
                                           std::string(std::strerror(ENOSPC)) + "\n"),
                  std::string::npos)
            << pszArgs << ": " << ReadFile(strErrors);
    }
}

void SetModified(const std::string& strPath, time_t nTime) {
    const timespec arrTimes[2] = {{nTime, 0}, {nTime, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, strPath.c_str(), arrTimes, 0), 0) << strPath;
}

// The list and the saved stream against what the tree made here must give, written out by
// hand: names, dates in UTC, sizes, directories, the order of groups and within them.
TEST(CliListingTest, OutputAndSavedStreamAreTheListingOfTheTree) {
    CTempTree tree;
    struct CFile {
        const char* m_pszPath;
        long long m_nSize;
        time_t m_nTime;
    };
    // The times have odd seconds on purpose: 1735689598 is 23:59:58 on the last day of 2024 and is
    // listed as 23:59, so seconds are cut off, not rounded. Sizes are rounded: 1 byte is 0.00098
    // KB and shows as 0.001, and 1023 bytes show as 0.999.
    const CFile arrFiles[] = {
        {"c/DOS/README.TXT", 2048, 769182310},     {"c/UTIL/README.TXT", 512, 1000000000},
        {"c/UTIL/SETUP.EXE", 1048576, 1735689598}, {"c/My Long Name.txt", 1, 769182310},
        {"d/BACKUP/README.TXT", 0, 473483046},     {"d/SETUP.EXE", 1023, 769182310},
        {"d/MY LONG NAME.TXT", 1, 769182310},      {"d/ONLY.TXT", 5, 769182310},
        {"d/.hidden/README.TXT", 5, 769182310},
    };
    for (const CFile& file : arrFiles) {
        tree.MakeFile(file.m_pszPath, file.m_nSize);
        SetModified(tree.Path(file.m_pszPath), file.m_nTime);
    }
    // If the link were followed, the README.TXT in DOS would be listed a second time under
    // c:\link.
    ASSERT_EQ(symlink("DOS", tree.Path("c/LINK").c_str()), 0);
    // Seven of the nine files appear: ONLY.TXT has no double and the one in .hidden is passed
    // over. Within README.TXT the sizes rise, 0, 512 and 2048, though the dates do not. The two
    // long names differ in case alone and so share one short name, whose tilde sorts after the
    // letters.
    const std::vector<std::string> arrLines = {
        "README.TXT  \t1985.01.02  03:04\t  0.000KB\td:\\backup\\\n",
        "README.TXT  \t2001.09.09  01:46\t  0.500KB\tc:\\util\\\n",
        "README.TXT  \t1994.05.17  13:45\t  2.000KB\tc:\\dos\\\n",
        "SETUP.EXE   \t1994.05.17  13:45\t  0.999KB\td:\\\n",
        "SETUP.EXE   \t2024.12.31  23:59\t1024.000KB\tc:\\util\\\n",
        "~29345TL.TXT\t1994.05.17  13:45\t  0.001KB\td:\\\n",
        "~29345TL.TXT\t1994.05.17  13:45\t  0.001KB\tc:\\\n",
    };
    std::string strList;
    // The stream opens with the count 7 and the full description of the class, which the first
    // line follows directly.
    std::string strStream("\x07\x00\xFF\xFF\x01\x00\x09\x00"
                          "CFileInfo",
                          17);
    for (std::size_t i = 0; i < arrLines.size(); ++i) {
        strList += arrLines[i];
        // Each later object starts with 0x8001, low byte first, which means class number 1 again.
        // No length stands before a line; its newline ends it.
        strStream += (i == 0 ? "" : "\x01\x80") + arrLines[i];
    }
    const std::string strSaved = tree.Path("list.lst");
    const CCommandRun run =
        RunCli("c=" + tree.Path("c") + ";d=" + tree.Path("d"), "--save '" + strSaved + "'");
    EXPECT_EQ(run.m_nExit, 0);
    EXPECT_EQ(run.m_strOut, strList);
    EXPECT_EQ(ReadFile(strSaved), strStream);
}

// The saved list of any length is the stream the format lays out, written here from the lines the
// companion listed. A search lists every file of a name found twice or more, so no search lists
// one entry alone; the other lengths come from one tree that grows between runs: a new name in
// two directories adds two entries, a third file of a listed name one.
TEST(CliListingTest, SavesAListOfAnyLength) {
    CTempTree tree;
    tree.MakeFile("c/a/ONLY.TXT");
    tree.MakeDir("c/b");
    tree.MakeDir("c/c");
    const std::string strSaved = tree.Path("list.lst");
    std::size_t nListed = 0;
    int nNames = 0;
    int nThirds = 0;
    char szName[16];
    for (const std::size_t nEntries : SAVED_LIST_LENGTHS) {
        if (nEntries == 1)
            continue;
        while (nListed < nEntries) {
            if (nEntries - nListed == 1) {
                std::snprintf(szName, sizeof szName, "N%06d.TXT", nThirds++);
                tree.MakeFile(std::string("c/c/") + szName);
                ++nListed;
                continue;
            }
            std::snprintf(szName, sizeof szName, "N%06d.TXT", nNames++);
            tree.MakeFile(std::string("c/a/") + szName);
            tree.MakeFile(std::string("c/b/") + szName);
            nListed += 2;
        }
        const CCommandRun run = RunCli("c=" + tree.Path("c"), "--save '" + strSaved + "'");
        ASSERT_EQ(run.m_nExit, 0) << nEntries;
        std::vector<std::string> arrLines;
        for (std::size_t nStart = 0; nStart < run.m_strOut.size();) {
            const std::size_t nEnd = run.m_strOut.find('\n', nStart) + 1;
            arrLines.push_back(run.m_strOut.substr(nStart, nEnd - nStart));
            nStart = nEnd;
        }
        ASSERT_EQ(arrLines.size(), nEntries);
        EXPECT_TRUE(ReadFile(strSaved) == SavedListStream(arrLines)) << nEntries << " entries";
    }
}

TEST(CliListingTest, SaysWhatItCouldNotReadOrUse) {
    CTempTree tree;
    std::string strDeep = "c";
    for (int i = 0; i < 24; ++i)
        strDeep += "/D";
    tree.MakeFile(strDeep + "/X.TXT");
    const std::string strErrors = tree.Path("errors");
    // The hard limit as well as the soft one, so that the companion cannot raise it.
    const CCommandRun run = RunCli("c=" + tree.Path("c") + ";d=" + tree.Path("missing") + ";e=x",
                                   "c f=relative", "ulimit -n 16;", strErrors);
    EXPECT_EQ(run.m_nExit, 0);
    const std::string strSaid = ReadFile(strErrors);
    EXPECT_NE(strSaid.find("twinscan-cli: drive table entry \"f=relative\" ignored: the host "
                           "path is not absolute\n"),
              std::string::npos)
        << strSaid;
    EXPECT_NE(strSaid.find("twinscan-cli: TWINSCAN_DRIVES entry \"d=" + tree.Path("missing") +
                           "\" ignored: No such file or directory\n"),
              std::string::npos)
        << strSaid;
    EXPECT_NE(strSaid.find("twinscan-cli: TWINSCAN_DRIVES entry \"e=x\" ignored: the host path is "
                           "not absolute\n"),
              std::string::npos)
        << strSaid;
    EXPECT_NE(strSaid.find("\\D\\: not read: " + std::string(std::strerror(EMFILE)) + "\n"),
              std::string::npos)
        << strSaid;
}

// A directory the user may not open, and one whose names the user may read but whose entries
// the user may not examine, are left out of the list and named with the reason, whether the
// readers read them or the walk itself.
TEST(CliListingTest, NamesEachDirectoryItCouldNotRead) {
    CTempTree tree;
    for (const char* pszPath : {"c/README.TXT", "c/OPEN/README.TXT", "c/NOREAD/README.TXT",
                                "c/NOSEARCH/README.TXT", "c/NOSEARCH/SUB/README.TXT"})
        tree.MakeFile(pszPath);
    chmod(tree.Path("c/NOREAD").c_str(), 0311);
    chmod(tree.Path("c/NOSEARCH").c_str(), 0644);
    const std::string strOut = tree.Path("out");
    const std::string strErrors = tree.Path("errors");
    const std::string strUnread = "not read: " + std::string(std::strerror(EACCES)) + "\n";
    // The build may lie where only its owner can reach it (under /root, say).
    const std::string strProgram = tree.Path("twinscan-cli");
    std::filesystem::copy_file(TWINSCAN_CLI, strProgram);
    chmod(strProgram.c_str(), 0755);
    for (const char* pszReaders : {"TWINSCAN_READERS=1", "TWINSCAN_READERS=4"}) {
        // Where the unprivileged user may write them.
        for (const std::string& strPath : {strOut, strErrors}) {
            std::ofstream(strPath).close();
            chmod(strPath.c_str(), 0666);
        }
        const std::optional<bool> bCompleted = RunUnprivileged([&] {
            return RunCli("c=" + tree.Path("c"), ">'" + strOut + "'", pszReaders, strErrors,
                          strProgram)
                       .m_nExit == 0;
        });
        if (!bCompleted)
            GTEST_SKIP() << "cannot switch to an unprivileged user here";
        EXPECT_TRUE(*bCompleted) << pszReaders;
        const std::string strList = ReadFile(strOut);
        EXPECT_EQ(std::count(strList.begin(), strList.end(), '\n'), 2)
            << pszReaders << ": " << strList;
        const std::string strSaid = ReadFile(strErrors);
        EXPECT_NE(strSaid.find("twinscan-cli: C:\\NOREAD\\: " + strUnread), std::string::npos)
            << pszReaders << ": " << strSaid;
        EXPECT_NE(strSaid.find("twinscan-cli: C:\\NOSEARCH\\: " + strUnread), std::string::npos)
            << pszReaders << ": " << strSaid;
    }
}

// The companion searching drive c of tree, paused in the middle of its walk while fnMeanwhile
// changes the tree: A's files have been met then, Z's not yet. Between them lies a chain of
// directories so deep that the one the walk runs out of descriptors at (it reads on its own
// thread alone, with a limit of its own) has a DOS path longer than a pipe of one page holds,
// and standard error is such a pipe: the line naming that directory fills it, and the walk waits
// there until the test reads. Its standard error, or nothing where no pause can be had here (the
// user cannot be switched to, a page of 64 KiB, a lower limit on descriptors).
std::optional<std::string> SearchChangedMidWalk(const CTempTree& tree, bool bAsUser,
                                                const std::string& strOut,
                                                const std::function<void()>& fnMeanwhile) {
    constexpr int DEPTH = 480;
    constexpr rlim_t DESCRIPTORS = 400;
    constexpr int CANNOT_SWITCH = 77;
    // Five characters on the host, an alias of twelve in a DOS path.
    std::string strChain = "c/M";
    for (int i = 0; i < DEPTH; ++i)
        strChain += "/ .xyz";
    tree.MakeDir(strChain);
    rlimit limit{};
    int arrPipe[2];
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_max < DESCRIPTORS ||
        pipe2(arrPipe, O_CLOEXEC) != 0)
        return std::nullopt;
    const CFileDescriptor fdRead(arrPipe[0]);
    CFileDescriptor fdWrite(arrPipe[1]);
    // Some 13 characters for each directory the walk holds when the descriptors run out.
    const int nCapacity = fcntl(fdWrite.Get(), F_SETPIPE_SZ, 4096);
    if (nCapacity < 0 || static_cast<rlim_t>(nCapacity) > 13 * (DESCRIPTORS - 50))
        return std::nullopt;
    // The build may lie where only its owner can reach it (under /root, say).
    const std::string strProgram = tree.Path("twinscan-cli");
    std::filesystem::copy_file(TWINSCAN_CLI, strProgram,
                               std::filesystem::copy_options::overwrite_existing);
    chmod(strProgram.c_str(), 0755);
    std::ofstream(strOut).close();
    chmod(strOut.c_str(), 0666);
    std::string strTable = "TWINSCAN_DRIVES=c=" + tree.Path("c");
    const pid_t pid = fork();
    if (pid == 0) {
        const CFileDescriptor fdOut(open(strOut.c_str(), O_WRONLY | O_CLOEXEC));
        dup2(fdOut.Get(), 1);
        dup2(fdWrite.Get(), 2);
        const rlimit limitChild{DESCRIPTORS, DESCRIPTORS};
        setrlimit(RLIMIT_NOFILE, &limitChild);
        if (bAsUser && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(CANNOT_SWITCH);
        putenv(strTable.data());
        putenv(const_cast<char*>("TWINSCAN_READERS=1"));
        putenv(const_cast<char*>("TZ=UTC0"));
        execl(strProgram.c_str(), strProgram.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    fdWrite.Reset();
    // A watchdog, not a pause: the line comes at once where nothing is wrong.
    pollfd waiting{fdRead.Get(), POLLIN, 0};
    if (poll(&waiting, 1, 60000) == 1 && (waiting.revents & POLLIN) != 0)
        fnMeanwhile();
    const std::string strErr = ReadAll(fdRead.Get());
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    if (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == CANNOT_SWITCH)
        return std::nullopt;
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << strErr;
    EXPECT_GT(strErr.find('\n'), static_cast<std::size_t>(nCapacity)) << "the walk did not wait";
    return strErr;
}

// A file whose name has a twin and that went, or can no longer be examined, between the walk that
// met it and the list is named on standard error with the reason, and left out; its name is still
// counted as found.
TEST(CliListingTest, NamesEachFileItCouldNotListAfterAll) {
    struct CCase {
        const char* m_pszWhat;
        std::function<void(const CTempTree&)> m_fnChange;
        std::string m_strWhy;
        bool m_bAsUser; // root examines every directory
    };
    const std::vector<CCase> arrCases = {
        {"removed", [](const CTempTree& tree) { unlink(tree.Path("c/A/X.TXT").c_str()); },
         "gone since the search found it", false},
        {"its directory made unreadable",
         [](const CTempTree& tree) { chmod(tree.Path("c/A").c_str(), 0); }, std::strerror(EACCES),
         true},
    };
    for (const CCase& test : arrCases) {
        SCOPED_TRACE(test.m_pszWhat);
        CTempTree tree;
        for (const char* pszPath : {"c/A/X.TXT", "c/B/KEEP.TXT", "c/Z/X.TXT", "c/Z/KEEP.TXT"})
            tree.MakeFile(pszPath);
        const std::string strOut = tree.Path("out");
        const std::optional<std::string> strSaid =
            SearchChangedMidWalk(tree, test.m_bAsUser, strOut, [&] { test.m_fnChange(tree); });
        if (!strSaid)
            GTEST_SKIP() << "no walk could be paused here";
        EXPECT_NE(strSaid->find("\\: not read: " + std::string(std::strerror(EMFILE)) + "\n"),
                  std::string::npos)
            << "where the walk waited";
        EXPECT_NE(
            strSaid->find("\ntwinscan-cli: C:\\A\\X.TXT: not listed: " + test.m_strWhy + "\n"),
            std::string::npos)
            << *strSaid;
        EXPECT_TRUE(strSaid->ends_with("\n2 file names found, 2 duplicated files\n")) << *strSaid;
        const std::string strList = ReadFile(strOut);
        EXPECT_EQ(std::count(strList.begin(), strList.end(), '\n'), 2) << strList;
        EXPECT_EQ(strList.find("X.TXT"), std::string::npos) << strList;
    }
}

TEST_F(CliTest, CtrlCCancelsTheSearch) {
    // The interrupt waits, blocked, until the companion has set itself up to answer it.
    const std::string strTable = "TWINSCAN_DRIVES=" + m_strTable;
    int arrPipe[2];
    ASSERT_EQ(pipe2(arrPipe, O_CLOEXEC), 0);
    const CFileDescriptor fdRead(arrPipe[0]);
    CFileDescriptor fdWrite(arrPipe[1]);
    const pid_t pid = fork();
    if (pid == 0) {
        // The pipe's own descriptors close on exec; its copy on standard error stays.
        dup2(fdWrite.Get(), 2);
        sigset_t setInterrupt;
        sigemptyset(&setInterrupt);
        sigaddset(&setInterrupt, SIGINT);
        sigprocmask(SIG_BLOCK, &setInterrupt, nullptr);
        kill(getpid(), SIGINT);
        putenv(const_cast<char*>(strTable.c_str()));
        execl(TWINSCAN_CLI, TWINSCAN_CLI, static_cast<char*>(nullptr));
        _exit(127);
    }
    fdWrite.Reset();
    const std::string strErr = ReadAll(fdRead.Get());
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    ASSERT_TRUE(WIFEXITED(nStatus));
    EXPECT_EQ(WEXITSTATUS(nStatus), 130);
    EXPECT_EQ(strErr, "Scan terminated early\n")
        << "standard error is no terminal: the outcome only";
}

// Standard error to a terminal: the status line is rewritten in place (a carriage return, the
// text, the rest of the line erased), and the outcome ends it on a line of its own.
TEST_F(CliTest, ProgressOnATerminalIsOneLineRewrittenInPlace) {
    const std::string strTable = "TWINSCAN_DRIVES=" + m_strTable;
    int fdTerminal = -1;
    const pid_t pid = forkpty(&fdTerminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        putenv(const_cast<char*>(strTable.c_str()));
        execl(TWINSCAN_CLI, TWINSCAN_CLI, static_cast<char*>(nullptr));
        _exit(127);
    }
    const CFileDescriptor fdMaster(fdTerminal);
    // Reading the terminal's master side ends with an error once the child has closed it.
    const std::string strShown = ReadAll(fdMaster.Get());
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    ASSERT_TRUE(WIFEXITED(nStatus));
    EXPECT_EQ(WEXITSTATUS(nStatus), 0);
    EXPECT_TRUE(strShown.starts_with("\rSearching c:\\*.*...  0 file names so far\x1b[K"))
        << strShown;
    EXPECT_TRUE(strShown.ends_with("\r\x1b[K3 file names found, 5 duplicated files\r\n"))
        << strShown;
    EXPECT_EQ(strShown.find('\n'), strShown.size() - 1) << "one line, ended by the outcome";
}

// The companion links nothing of the window system, so the only shared libraries it needs are
// the C and C++ run-time, libsodium and, in the sanitizer build, the sanitizers' run-time.
TEST(CliLinkTest, NeedsNoDisplayLibraries) {
    FILE* pPipe = popen("readelf -d '" TWINSCAN_CLI "'", "r");
    ASSERT_NE(pPipe, nullptr);
    const std::string strDynamic = ReadAll(fileno(pPipe));
    ASSERT_EQ(pclose(pPipe), 0);
    std::vector<std::string> arrNeeded;
    for (std::size_t nAt = strDynamic.find("(NEEDED)"); nAt != std::string::npos;
         nAt = strDynamic.find("(NEEDED)", nAt + 1)) {
        const std::size_t nName = strDynamic.find('[', nAt) + 1;
        arrNeeded.push_back(strDynamic.substr(nName, strDynamic.find(']', nName) - nName));
    }
    EXPECT_NE(std::find(arrNeeded.begin(), arrNeeded.end(), "libc.so.6"), arrNeeded.end())
        << strDynamic;
    constexpr const char* RUN_TIME_LIBRARIES[] = {"libc.so",     "libm.so",      "libstdc++.so",
                                                  "libgcc_s.so", "libsodium.so", "libasan.so",
                                                  "libubsan.so"};
    for (const std::string& strLibrary : arrNeeded) {
        EXPECT_TRUE(
            std::any_of(std::begin(RUN_TIME_LIBRARIES), std::end(RUN_TIME_LIBRARIES),
                        [&](const char* pszPrefix) { return strLibrary.starts_with(pszPrefix); }))
            << strLibrary;
    }
}

} // namespace

namespace {

// Ctrl+C once the walk is over, while the list is written: the companion stops there with
// status 130, and the list is not saved. Standard output is a pipe nobody reads until the
// interrupt has been sent, so the list (more than a pipe holds) cannot be through by then.
// The companion run on a tree of 3000 duplicated names whose list outgrows a pipe's buffer, with
// --save; standard output and error are pipes.
struct CBigListRun {
    CBigListRun() {
        for (int i = 0; i < 3000; ++i) {
            m_tree.MakeFile("c/A" + std::to_string(i) + "/SAME.TXT");
            m_tree.MakeFile("c/A" + std::to_string(i) + "/F" + std::to_string(i) + ".TXT");
        }
        const std::string strTable = "TWINSCAN_DRIVES=c=" + m_tree.Path("c");
        m_strSaved = m_tree.Path("list.lst");
        int arrOut[2];
        int arrErr[2];
        if (pipe2(arrOut, O_CLOEXEC) != 0)
            return;
        m_fdOut.Reset(arrOut[0]);
        CFileDescriptor fdOutEnd(arrOut[1]);
        if (pipe2(arrErr, O_CLOEXEC) != 0)
            return;
        m_fdErr.Reset(arrErr[0]);
        CFileDescriptor fdErrEnd(arrErr[1]);
        m_pid = fork();
        if (m_pid == 0) {
            // The pipes' own descriptors close on exec; their copies on 1 and 2 stay.
            dup2(fdOutEnd.Get(), 1);
            dup2(fdErrEnd.Get(), 2);
            putenv(const_cast<char*>(strTable.c_str()));
            execl(TWINSCAN_CLI, TWINSCAN_CLI, "--save", m_strSaved.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    CBigListRun(const CBigListRun&) = delete;
    CBigListRun& operator=(const CBigListRun&) = delete;

    void WaitForTheWalkToEnd() const {
        std::string strErr;
        char achBuffer[4096];
        for (ssize_t n; strErr.find("duplicated files\n") == std::string::npos &&
                        (n = read(m_fdErr.Get(), achBuffer, sizeof achBuffer)) > 0;)
            strErr.append(achBuffer, static_cast<std::size_t>(n));
    }
    // The number of the system call the child waits in, -1 when it runs or has gone.
    int SystemCall() const {
        std::ifstream file("/proc/" + std::to_string(m_pid) + "/syscall");
        int nCall = -1;
        file >> nCall;
        return nCall;
    }
    // Its exit status; a child still there after a generous while is killed (-1).
    int Wait() const {
        std::atomic<bool> bEnded = false;
        std::thread watchdog([&] {
            for (int i = 0; i < 3000 && !bEnded; ++i)
                usleep(10000);
            if (!bEnded)
                kill(m_pid, SIGKILL);
        });
        int nStatus = 0;
        waitpid(m_pid, &nStatus, 0);
        bEnded = true;
        watchdog.join();
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }

    CTempTree m_tree;
    std::string m_strSaved;
    pid_t m_pid = -1;
    CFileDescriptor m_fdOut;
    CFileDescriptor m_fdErr;
};

TEST(CliListingTest, CtrlCAfterTheWalkCancelsTheOutputAndTheSave) {
    CBigListRun run;
    ASSERT_GT(run.m_pid, 0);
    run.WaitForTheWalkToEnd();
    kill(run.m_pid, SIGINT);
    const std::size_t nOut = ReadAll(run.m_fdOut.Get()).size();
    EXPECT_EQ(run.Wait(), 130);
    EXPECT_LT(nOut, 3000u * 40u) << "the list stopped short of its end";
    struct stat st;
    EXPECT_NE(lstat(run.m_strSaved.c_str(), &st), 0) << "nothing was saved";
}

// A reader that stopped reading, as a pager does: the write waits for ever, and Ctrl+C still
// ends the run.
TEST(CliListingTest, CtrlCEndsARunWaitingToWriteToAPipeNoOneReads) {
    CBigListRun run;
    ASSERT_GT(run.m_pid, 0);
    run.WaitForTheWalkToEnd();
    constexpr int WRITE_CALL = 1;
    for (int i = 0; i < 1000000 && run.SystemCall() != WRITE_CALL; ++i)
        sched_yield();
    ASSERT_EQ(run.SystemCall(), WRITE_CALL) << "the list never filled the pipe";
    kill(run.m_pid, SIGINT);
    EXPECT_EQ(run.Wait(), 130);
    struct stat st;
    EXPECT_NE(lstat(run.m_strSaved.c_str(), &st), 0) << "nothing was saved";
}

} // namespace
