// The companion on a drive a server shares: OpenSSH's sftp-server behind socat on the loopback,
// mounted with sshfs, where inode numbers are the FUSE daemon's. The list must be the one the
// same tree gives read where it lies, reading ahead or not.
#include "CliRun.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

const char* const SFTP_SERVER = "/usr/lib/openssh/sftp-server";

// strServed mounted at strMount through a server of its own, for as long as it lives.
class CServedTree {
public:
    CServedTree(const std::string& strServed, const std::string& strMount) : m_strMount(strMount) {
        if (RunCommand("command -v sshfs socat fusermount3 && test -x " + Quoted(SFTP_SERVER) +
                       " && test -w /dev/fuse")
                .m_nExit != 0) {
            m_strWhyNot = "needs sshfs, socat, fusermount3, sftp-server and a writable /dev/fuse";
            return;
        }
        // A port of this process's own, so that tests running at once do not meet.
        const std::string strPort = std::to_string(20000 + getpid() % 20000);
        m_strServer = RunCommand("socat TCP-LISTEN:" + strPort +
                                 ",bind=127.0.0.1,reuseaddr,fork EXEC:" + Quoted(SFTP_SERVER) +
                                 " >/dev/null 2>&1 & echo $!")
                          .m_strOut;
        // The server listens once socat has bound its port; a mount before that is refused.
        const CCommandRun mount =
            RunShell("for n in $(seq 200); do sshfs -o directport=" + strPort +
                     " 127.0.0.1:" + Quoted(strServed) + " " + Quoted(strMount) +
                     " 2>/dev/null && exit 0; done; exit 1");
        if (mount.m_nExit != 0)
            m_strWhyNot = "cannot mount with sshfs here (FUSE refused)";
        else
            m_bMounted = true;
    }
    ~CServedTree() {
        if (m_bMounted)
            RunCommand("fusermount3 -u " + Quoted(m_strMount));
        if (!m_strServer.empty())
            RunCommand("kill " + m_strServer);
    }
    CServedTree(const CServedTree&) = delete;
    CServedTree& operator=(const CServedTree&) = delete;

    const std::string& WhyNot() const { return m_strWhyNot; }
    // Stops or resumes the server that answers the mount: sshfs then waits for it, as for a
    // machine gone from the network.
    void Signal(const char* pszSignal) const {
        RunCommand(std::string("pkill -") + pszSignal + " -P " + m_strServer);
    }

private:
    std::string m_strMount;
    std::string m_strServer; // socat's process id
    std::string m_strWhyNot;
    bool m_bMounted = false;
};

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
    served.Signal("STOP");
    const std::string strErrors = tree.Path("errors");
    const std::string strCli = "TWINSCAN_DRIVES=c=" + Quoted(tree.Path("mount")) + " " +
                               Quoted(TWINSCAN_CLI) + " c >" + Quoted(tree.Path("out")) + " 2>" +
                               Quoted(strErrors);
    // Ctrl+C once a thread of it waits for the server (a FUSE request unanswered), then the
    // line the end of the walk writes, both with the server stopped. Each wait is bounded, not
    // timed: the whole run fails if the walk never comes back.
    const CCommandRun run =
        RunShell("(" + strCli + "; echo $? >" + Quoted(tree.Path("exit")) +
                 ") >/dev/null 2>&1 & pid=$!\n"
                 "cli=; for n in $(seq 500); do cli=$(pgrep -P $pid) && "
                 "grep -qs request_wait_answer /proc/$cli/task/*/wchan && break; sleep 0.02; done\n"
                 "kill -INT $cli\n"
                 "for n in $(seq 1500); do grep -qs 'Scan terminated early' " +
                 Quoted(strErrors) +
                 " && break; sleep 0.02; done\n"
                 "grep -qs 'Scan terminated early' " +
                 Quoted(strErrors) + " && echo 'walk ended'\n");
    served.Signal("CONT");
    const CCommandRun ended =
        RunShell("for n in $(seq 1500); do test -s " + Quoted(tree.Path("exit")) +
                 " && break; sleep 0.02; done; "
                 "cat " +
                 Quoted(tree.Path("exit")));
    EXPECT_EQ(run.m_strOut, "walk ended\n") << ReadFile(strErrors);
    EXPECT_EQ(ended.m_strOut, "130\n");
    EXPECT_EQ(ReadFile(tree.Path("out")), "");
}

} // namespace
