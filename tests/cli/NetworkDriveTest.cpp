// The companion on a drive a server shares: OpenSSH's sftp-server behind socat on the loopback,
// mounted with sshfs, where inode numbers are the FUSE daemon's. The list must be the one the
// same tree gives read where it lies, reading ahead or not.
#include "CliRun.h"
#include "support/ServedTree.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Names found once and twice, in a few directories, with 8.3 names in either case, mixed case
// and long names: every kind a name's first file is found again by.
TEST(NetworkDriveTest, AServedTreeListsAsItDoesWhereItLies) {
    CTempTree tree;
    for (const char* pszDir : {"a", "b", "c/d"}) {
        for (const char* pszFile : {"README.TXT", "setup.exe", "Mixed.Txt", "a long name.text"})
            tree.MakeFile(std::string("served/") + pszDir + "/" + pszFile, 1000);
    }
    tree.MakeFile("served/a/ONCE.TXT", 10);
    tree.MakeDir("mount");
    const CServedTree served(tree.Path("served"), tree.Path("mount"));
    if (!served.WhyNot().empty())
        GTEST_SKIP() << served.WhyNot();
    for (const char* pszReaders : {"unset TWINSCAN_READERS;", "export TWINSCAN_READERS=1;"}) {
        SCOPED_TRACE(pszReaders);
        const CCommandRun local = RunCli("c=" + tree.Path("served"), "", pszReaders);
        const CCommandRun remote = RunCli("c=" + tree.Path("mount"), "", pszReaders);
        EXPECT_EQ(local.m_nExit, 0);
        EXPECT_EQ(remote.m_nExit, 0);
        EXPECT_EQ(remote.m_strOut, local.m_strOut);
        EXPECT_NE(local.m_strOut.find("MIXED.TXT"), std::string::npos) << local.m_strOut;
    }
}

// What a companion run (strCli, whose standard error the run takes) said and how it ended,
// interrupted while the server answers nothing: started with the server stopped, Ctrl+C once a
// thread of it waits for the server (a FUSE request unanswered), then what it says until a line
// holds strSaid, all with the server stopped; its exit status once the server answers
// again. Each wait is bounded, not timed: a run that never comes back fails.
struct CInterruptedRun {
    std::string m_strSaid;
    std::string m_strExit;
};
CInterruptedRun InterruptWhileStopped(const CServedTree& served, const CTempTree& tree,
                                      const std::string& strCli, const std::string& strSaid) {
    served.Signal("STOP");
    const std::string strErrors = Quoted(tree.Path("errors"));
    const std::string strExit = Quoted(tree.Path("exit"));
    const CCommandRun run = RunShell(
        "(" + strCli + " 2>" + strErrors + "; echo $? >" + strExit +
        ") >/dev/null 2>&1 & pid=$!\n"
        "cli=; for n in $(seq 3000); do cli=$(pgrep -P $pid) && "
        "grep -qs request_wait_answer /proc/$cli/task/*/wchan && break; sleep 0.02; done\n"
        "kill -INT $cli\n"
        "for n in $(seq 3000); do grep -qsF " +
        Quoted(strSaid) + " " + strErrors + " && break; sleep 0.02; done\ncat " + strErrors);
    served.Signal("CONT");
    const CCommandRun ended = RunShell("for n in $(seq 3000); do test -s " + strExit +
                                       " && break; sleep 0.02; done; cat " + strExit);
    return {run.m_strOut, ended.m_strOut};
}

// A server that stops answering in the middle of a search: Ctrl+C still ends the walk, with
// nothing listed, while the server answers nothing; the process ends once it answers again
// (the kernel holds a thread whose request the FUSE daemon has taken until then).
TEST(NetworkDriveTest, CtrlCEndsTheWalkWhileTheServerAnswersNothing) {
    CTempTree tree;
    for (const char* pszDir : {"a", "b", "c/d"})
        tree.MakeFile(std::string("served/") + pszDir + "/README.TXT", 10);
    tree.MakeDir("mount");
    const CServedTree served(tree.Path("served"), tree.Path("mount"));
    if (!served.WhyNot().empty())
        GTEST_SKIP() << served.WhyNot();
    const CInterruptedRun run =
        InterruptWhileStopped(served, tree,
                              "TWINSCAN_DRIVES=c=" + Quoted(tree.Path("mount")) + " " +
                                  Quoted(TWINSCAN_CLI) + " c >" + Quoted(tree.Path("out")),
                              "Scan terminated early");
    EXPECT_NE(run.m_strSaid.find("Scan terminated early"), std::string::npos) << run.m_strSaid;
    EXPECT_EQ(run.m_strExit, "130\n");
    EXPECT_EQ(ReadFile(tree.Path("out")), "");
}

// A save to a drive whose server stops answering waits where only the end of the process
// reaches it: Ctrl+C still ends it, with a word on standard error while the server answers
// nothing; the process ends once it answers again, with status 130 and nothing saved.
TEST(NetworkDriveTest, CtrlCEndsASaveWhileTheServerAnswersNothing) {
    CTempTree tree;
    for (const char* pszDir : {"a", "b"})
        tree.MakeFile(std::string("local/") + pszDir + "/README.TXT", 10);
    tree.MakeDir("served");
    tree.MakeDir("mount");
    const CServedTree served(tree.Path("served"), tree.Path("mount"));
    if (!served.WhyNot().empty())
        GTEST_SKIP() << served.WhyNot();
    const std::string strSaid = "twinscan-cli: " + tree.Path("mount/list.lst") +
                                ": not saved: its drive did not answer in time\n";
    const CInterruptedRun run = InterruptWhileStopped(
        served, tree,
        "TWINSCAN_DRIVES=c=" + Quoted(tree.Path("local")) + " " + Quoted(TWINSCAN_CLI) +
            " --save " + Quoted(tree.Path("mount/list.lst")) + " c >/dev/null",
        "not saved");
    EXPECT_NE(run.m_strSaid.find(strSaid), std::string::npos) << run.m_strSaid;
    EXPECT_EQ(run.m_strExit, "130\n");
    EXPECT_FALSE(std::filesystem::exists(tree.Path("served/list.lst")));
}

} // namespace
