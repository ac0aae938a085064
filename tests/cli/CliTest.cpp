#include "doc/FileInfo.h"
#include "doc/TwinlyDoc.h"
#include "dos/DriveTable.h"
#include "search/DriveSearch.h"
#include "search/SearchProgress.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct CRun {
    int m_nExit;
    std::string m_strOut;
};

// Runs the companion with the drive table given and the arguments (already quoted).
CRun RunCli(const std::string& strTable, const std::string& strArgs) {
    const std::string strCommand =
        "TWINSCAN_DRIVES='" + strTable + "' '" TWINSCAN_CLI "' " + strArgs + " 2>/dev/null";
    FILE* pPipe = popen(strCommand.c_str(), "r");
    CRun run{-1, {}};
    char achBuffer[4096];
    for (std::size_t n; (n = std::fread(achBuffer, 1, sizeof achBuffer, pPipe)) > 0;)
        run.m_strOut.append(achBuffer, n);
    const int nStatus = pclose(pPipe);
    run.m_nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    return run;
}

struct CLastText : CSearchProgress {
    void SetStatusText(LPCSTR lpszText) override { m_strText = lpszText; }
    void LetOneMessageThrough() override {}
    std::string m_strText;
};

std::string ReadAll(int fd) {
    std::string strText;
    char achBuffer[4096];
    for (ssize_t n; (n = read(fd, achBuffer, sizeof achBuffer)) > 0;)
        strText.append(achBuffer, static_cast<std::size_t>(n));
    return strText;
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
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
        CDriveSearch::ReportOutcome(CDriveSearch::WalkDrives(&doc, &progress), &doc, &progress);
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
    EXPECT_FALSE(strExpected.empty());
    const CRun all = RunCli(m_strTable, "");
    EXPECT_EQ(all.m_nExit, 0);
    EXPECT_EQ(all.m_strOut, strExpected) << "every drive of the table";
    const CRun given = RunCli("c=" + m_tree.Path("c"), "d c '"
                                                       "d=" +
                                                           m_tree.Path("d") + "'");
    EXPECT_EQ(given.m_nExit, 0);
    EXPECT_EQ(given.m_strOut, strExpected) << "drives in letter order, one given by its path";
}

TEST_F(CliTest, SavesTheListStreamAndRefusesBadArguments) {
    const std::string strSaved = m_tree.Path("list.lst");
    EXPECT_EQ(RunCli(m_strTable, "--save '" + strSaved + "'").m_nExit, 0);
    std::ifstream in(strSaved, std::ios::binary);
    const std::string strBytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    EXPECT_EQ(strBytes.substr(0, 17), std::string("\x05\x00\xFF\xFF\x01\x00\x09\x00"
                                                  "CFileInfo",
                                                  17));

    for (const char* pszArgs : {"q", "--save", "--bogus", "cd", "1=/tmp"})
        EXPECT_EQ(RunCli(m_strTable, pszArgs).m_nExit, 2) << pszArgs;
}

TEST_F(CliTest, CtrlCCancelsTheSearch) {
    // The interrupt waits, blocked, until the companion has set itself up to answer it.
    const std::string strTable = "TWINSCAN_DRIVES=" + m_strTable;
    int arrPipe[2];
    ASSERT_EQ(pipe(arrPipe), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(arrPipe[1], 2);
        close(arrPipe[0]);
        sigset_t setInterrupt;
        sigemptyset(&setInterrupt);
        sigaddset(&setInterrupt, SIGINT);
        sigprocmask(SIG_BLOCK, &setInterrupt, nullptr);
        kill(getpid(), SIGINT);
        putenv(const_cast<char*>(strTable.c_str()));
        execl(TWINSCAN_CLI, TWINSCAN_CLI, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(arrPipe[1]);
    const std::string strErr = ReadAll(arrPipe[0]);
    close(arrPipe[0]);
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
    // Reading the terminal's master side ends with an error once the child has closed it.
    const std::string strShown = ReadAll(fdTerminal);
    close(fdTerminal);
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

TEST(CliLinkTest, NeedsNoDisplayLibraries) {
    FILE* pPipe = popen("readelf -d '" TWINSCAN_CLI "'", "r");
    ASSERT_NE(pPipe, nullptr);
    const std::string strDynamic = ReadAll(fileno(pPipe));
    ASSERT_EQ(pclose(pPipe), 0);
    EXPECT_NE(strDynamic.find("libc.so"), std::string::npos) << strDynamic;
    for (const char* pszLibrary : {"Qt", "X11", "xcb", "GL"})
        EXPECT_EQ(strDynamic.find(pszLibrary), std::string::npos) << pszLibrary;
}

} // namespace
