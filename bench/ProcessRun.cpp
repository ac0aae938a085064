#include "ProcessRun.h"

#include "core/FileDescriptor.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace {

constexpr int REPORT_FD = 3; // where twinscan-measure writes its figures

// Whether the inherited pszEntry ("NAME=value") is the variable strChange names.
bool SameName(const char* pszEntry, const std::string& strChange) {
    const std::size_t nName = std::min(strChange.find('='), strChange.size());
    return std::strncmp(pszEntry, strChange.c_str(), nName) == 0 && pszEntry[nName] == '=';
}

std::vector<char*> MakeEnvironment(const std::vector<std::string>& arrEnv) {
    std::vector<char*> arrEnvp;
    for (char** ppsz = environ; *ppsz; ++ppsz) {
        bool bChanged = false;
        for (const std::string& strChange : arrEnv)
            bChanged = bChanged || SameName(*ppsz, strChange);
        if (!bChanged)
            arrEnvp.push_back(*ppsz);
    }
    for (const std::string& strChange : arrEnv) {
        if (strChange.find('=') != std::string::npos)
            arrEnvp.push_back(const_cast<char*>(strChange.c_str()));
    }
    arrEnvp.push_back(nullptr);
    return arrEnvp;
}

std::vector<char*> MakeArgv(const std::vector<std::string>& arrArgs) {
    std::vector<char*> arrArgv;
    arrArgv.reserve(arrArgs.size() + 1);
    for (const std::string& strArg : arrArgs)
        arrArgv.push_back(const_cast<char*>(strArg.c_str()));
    arrArgv.push_back(nullptr);
    return arrArgv;
}

// Starts arrArgv[0] with fdPipe (the writing end of a pipe) as its descriptor fdTarget and the
// other standard outputs on /dev/null; closes fdPipe here.
pid_t Spawn(const std::vector<char*>& arrArgv, const std::vector<std::string>& arrEnv,
            CFileDescriptor fdPipe, int fdTarget) {
    std::vector<char*> arrEnvp = MakeEnvironment(arrEnv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        if (fd != fdTarget)
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, fdPipe.Get(), fdTarget);
    pid_t pid = 0;
    const int nError =
        posix_spawn(&pid, arrArgv[0], &actions, nullptr, arrArgv.data(), arrEnvp.data());
    posix_spawn_file_actions_destroy(&actions);
    fdPipe.Reset();
    if (nError != 0)
        Fail(std::string("cannot start ") + arrArgv[0] + ": " + std::strerror(nError));
    return pid;
}

bool Succeeded(pid_t pid) {
    int nStatus = 0;
    return waitpid(pid, &nStatus, 0) == pid && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

} // namespace

void Fail(const std::string& strWhat) {
    std::fprintf(stderr, "twinscan-search-bench: %s\n", strWhat.c_str());
    std::exit(1);
}

CProcessFigures RunProcess(const std::vector<std::string>& arrArgs,
                           const std::vector<std::string>& arrEnv) {
    std::vector<std::string> arrMeasured = {OwnDirectory() + "/twinscan-measure"};
    arrMeasured.insert(arrMeasured.end(), arrArgs.begin(), arrArgs.end());
    int afdReport[2];
    if (pipe2(afdReport, O_CLOEXEC) != 0)
        Fail("cannot make a pipe");
    const CFileDescriptor fdReport(afdReport[0]);
    const pid_t pid =
        Spawn(MakeArgv(arrMeasured), arrEnv, CFileDescriptor(afdReport[1]), REPORT_FD);
    char szReport[128] = {};
    const ssize_t nRead = read(fdReport.Get(), szReport, sizeof szReport - 1);
    CProcessFigures figures;
    if (!Succeeded(pid) || nRead <= 0 ||
        std::sscanf(szReport, "%lf %lf %ld", &figures.m_dWallSeconds, &figures.m_dCpuSeconds,
                    &figures.m_nPeakKiB) != 3)
        Fail(arrArgs[0] + " failed");
    return figures;
}

std::string RunForOutput(const std::vector<std::string>& arrArgs,
                         const std::vector<std::string>& arrEnv, int fdOutput) {
    int afdOutput[2];
    if (pipe2(afdOutput, O_CLOEXEC) != 0)
        Fail("cannot make a pipe");
    const CFileDescriptor fdRead(afdOutput[0]);
    const pid_t pid = Spawn(MakeArgv(arrArgs), arrEnv, CFileDescriptor(afdOutput[1]), fdOutput);
    std::string strOutput;
    char achBuffer[4096];
    for (ssize_t nRead; (nRead = read(fdRead.Get(), achBuffer, sizeof achBuffer)) > 0;)
        strOutput.append(achBuffer, static_cast<std::size_t>(nRead));
    if (!Succeeded(pid))
        Fail(arrArgs[0] + " failed");
    return strOutput;
}

std::string OwnDirectory() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

std::string FindInPath(const char* pszProgram) {
    const char* pszPath = std::getenv("PATH");
    std::string strPath = pszPath ? pszPath : "/usr/bin:/bin";
    // For "/usr/bin:/bin" the first pass ends at 8, the second runs from 9 to 13, and nStart = 14
    // then exceeds the size and stops the loop. Empty elements are skipped.
    for (std::size_t nStart = 0; nStart <= strPath.size();) {
        std::size_t nEnd = strPath.find(':', nStart);
        if (nEnd == std::string::npos)
            nEnd = strPath.size();
        std::string strCandidate = strPath.substr(nStart, nEnd - nStart) + "/" + pszProgram;
        if (nEnd > nStart && access(strCandidate.c_str(), X_OK) == 0)
            return strCandidate;
        nStart = nEnd + 1;
    }
    return {};
}
