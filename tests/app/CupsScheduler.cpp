#include "CupsScheduler.h"

#include <dlfcn.h>

#include "support/ShellCommand.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// libcups takes its server from the environment once per thread, at its first use: where a
// test before this one in the process printed already, it is told anew (nullptr: the default
// again). Not loaded yet, it reads the environment when it is.
void SetCupsServer(const char* pszServer) {
    using CSetServer = void (*)(const char*);
    // Loaded by Qt's print plugin, whose libraries the process does not see by default.
    void* pCups = dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!pCups)
        return;
    if (auto pfnSet = reinterpret_cast<CSetServer>(dlsym(pCups, "cupsSetServer")))
        pfnSet(pszServer);
    dlclose(pCups);
}

std::string Output(const std::string& strCommand) {
    return RunCommand(strCommand).m_strOut;
}

// The stream is a temporary that closes at the end of its statement, so the text is written out
// before the mode changes.
void Write(const std::string& strPath, const std::string& strText, mode_t mode = 0644) {
    std::ofstream(strPath) << strText;
    chmod(strPath.c_str(), mode);
}

// Calls fn every few milliseconds until it answers true or the watchdog runs out. The
// scheduler is another process, and polling it is the only way to learn when it is done.
template <class TFn> bool Await(int nSeconds, TFn fn) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
    while (!fn()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

CCupsScheduler::CCupsScheduler(const std::string& strDir, const std::string& strQueue)
    : m_strDir(strDir), m_strQueue(strQueue), m_strOutput(strDir + "/job.out") {
    namespace fs = std::filesystem;
    for (const char* pszSub : {"spool", "cache", "state", "log", "bin/backend", "bin/daemon"})
        fs::create_directories(strDir + "/" + pszSub);
    fs::create_symlink("/usr/lib/cups/daemon/cups-exec", strDir + "/bin/daemon/cups-exec");
    const std::string strSocket = strDir + "/cups.sock";
    Write(strDir + "/cupsd.conf", "Listen " + strSocket +
                                      "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                      "<Location />\n  Order allow,deny\n  Allow all\n"
                                      "</Location>\n<Policy default>\n  <Limit All>\n"
                                      "    Order allow,deny\n    Allow all\n  </Limit>\n"
                                      "</Policy>\n");
    Write(strDir + "/cups-files.conf",
          "ServerRoot " + strDir + "\nServerBin " + strDir + "/bin\nRequestRoot " + strDir +
              "/spool\nCacheDir " + strDir + "/cache\nStateDir " + strDir + "/state\nTempDir " +
              strDir + "/spool\nErrorLog " + strDir + "/log/error_log\nAccessLog " + strDir +
              "/log/access_log\nPageLog " + strDir + "/log/page_log\n");
    // The backend copies each job into the file its device URI names. Only the owner may
    // run it, so the scheduler runs it as that user rather than as its own unprivileged one.
    Write(strDir + "/bin/backend/capture",
          "#!/bin/sh\n"
          "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
          "out=\"${DEVICE_URI#capture:}\"\n"
          "if [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n",
          0700);

    setenv("CUPS_SERVER", strSocket.c_str(), 1);
    SetCupsServer(strSocket.c_str());
    m_pid = fork();
    if (m_pid == 0) {
        execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", (strDir + "/cupsd.conf").c_str(), "-s",
              (strDir + "/cups-files.conf").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (m_pid < 0)
        return;
    const bool bUp = Await(
        30, [] { return Output("lpstat -r 2>/dev/null").find("is running") != std::string::npos; });
    m_bRunning = bUp && std::system(("lpadmin -p " + strQueue + " -E -v capture:" + m_strOutput +
                                     " -m raw 2>/dev/null")
                                        .c_str()) == 0;
}

CCupsScheduler::~CCupsScheduler() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    unsetenv("CUPS_SERVER");
    SetCupsServer(nullptr);
}

bool CCupsScheduler::WaitForJobs(int nSeconds) const {
    return Await(nSeconds, [this] {
        // An empty queue alone could mean that no job has arrived yet, so the output file must
        // exist too.
        return Output("lpstat -o " + m_strQueue + " 2>/dev/null").empty() &&
               std::filesystem::exists(m_strOutput);
    });
}
