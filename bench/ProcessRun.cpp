#include "ProcessRun.h"

#include "core/FileDescriptor.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace {

constexpr int REPORT_FD = 3; // where twinscan-measure writes its figures

bool SameName(const char* pszEntry, const std::string& strEntry) {
    const std::size_t nName = strEntry.find('=');
    return std::strncmp(pszEntry, strEntry.c_str(), nName + 1) == 0;
}

} // namespace

void Fail(const std::string& strWhat) {
    std::fprintf(stderr, "twinscan-search-bench: %s\n", strWhat.c_str());
    std::exit(1);
}

CProcessFigures RunProcess(const std::vector<std::string>& arrArgs,
                           const std::vector<std::string>& arrEnv) {
    const std::string strMeasure = OwnDirectory() + "/twinscan-measure";
    std::vector<char*> arrArgv = {const_cast<char*>(strMeasure.c_str())};
    for (const std::string& strArg : arrArgs)
        arrArgv.push_back(const_cast<char*>(strArg.c_str()));
    arrArgv.push_back(nullptr);
    std::vector<char*> arrEnvp;
    for (char** ppsz = environ; *ppsz; ++ppsz) {
        bool bReplaced = false;
        for (const std::string& strEntry : arrEnv)
            bReplaced = bReplaced || SameName(*ppsz, strEntry);
        if (!bReplaced)
            arrEnvp.push_back(*ppsz);
    }
    for (const std::string& strEntry : arrEnv)
        arrEnvp.push_back(const_cast<char*>(strEntry.c_str()));
    arrEnvp.push_back(nullptr);

    int afdReport[2];
    if (pipe2(afdReport, O_CLOEXEC) != 0)
        Fail("cannot make a pipe");
    const CFileDescriptor fdReport(afdReport[0]);
    CFileDescriptor fdReportEnd(afdReport[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fdReportEnd.Get(), REPORT_FD);
    pid_t pid = 0;
    const int nError =
        posix_spawn(&pid, arrArgv[0], &actions, nullptr, arrArgv.data(), arrEnvp.data());
    posix_spawn_file_actions_destroy(&actions);
    fdReportEnd.Reset();
    if (nError != 0)
        Fail("cannot start " + arrArgs[0] + ": " + std::strerror(nError));
    char szReport[128] = {};
    const ssize_t nRead = read(fdReport.Get(), szReport, sizeof szReport - 1);
    int nStatus = 0;
    if (waitpid(pid, &nStatus, 0) != pid)
        Fail("lost the child " + arrArgs[1]);
    CProcessFigures figures;
    if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0 || nRead <= 0 ||
        std::sscanf(szReport, "%lf %lf %ld", &figures.m_dWallSeconds, &figures.m_dCpuSeconds,
                    &figures.m_nPeakKiB) != 3)
        Fail(arrArgs[1] + " failed");
    return figures;
}

std::string OwnDirectory() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

std::string FindInPath(const char* pszProgram) {
    const char* pszPath = std::getenv("PATH");
    std::string strPath = pszPath ? pszPath : "/usr/bin:/bin";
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
