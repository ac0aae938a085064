#include "support/ServedTree.h"

#include "support/ShellCommand.h"

#include <unistd.h>

namespace {

const char* const SFTP_SERVER = "/usr/lib/openssh/sftp-server";

} // namespace

CServedTree::CServedTree(const std::string& strServed, const std::string& strMount)
    : m_strMount(strMount) {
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
    const CCommandRun mount = RunShell("for n in $(seq 200); do sshfs -o directport=" + strPort +
                                       " 127.0.0.1:" + Quoted(strServed) + " " + Quoted(strMount) +
                                       " 2>/dev/null && exit 0; done; exit 1");
    if (mount.m_nExit != 0)
        m_strWhyNot = "cannot mount with sshfs here (FUSE refused)";
    else
        m_bMounted = true;
}

CServedTree::~CServedTree() {
    // Lazily: a thread that waited for a stopped server may still be closing what it opened.
    if (m_bMounted)
        RunCommand("fusermount3 -u -z " + Quoted(m_strMount));
    if (!m_strServer.empty())
        RunCommand("kill " + m_strServer);
}

void CServedTree::Signal(const char* pszSignal) const {
    RunCommand(std::string("pkill -") + pszSignal + " -P " + m_strServer);
}
