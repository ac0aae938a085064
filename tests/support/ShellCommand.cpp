#include "support/ShellCommand.h"

#include <cstdio>
#include <sys/wait.h>

CCommandRun RunCommand(const std::string& strCommand) {
    CCommandRun run{-1, {}};
    FILE* pPipe = popen(strCommand.c_str(), "r");
    if (!pPipe)
        return run;
    char achBuffer[4096];
    for (std::size_t n; (n = std::fread(achBuffer, 1, sizeof achBuffer, pPipe)) > 0;)
        run.m_strOut.append(achBuffer, n);
    const int nStatus = pclose(pPipe);
    run.m_nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    return run;
}

CCommandRun RunShell(const std::string& strCommand) {
    return RunCommand(strCommand + " 2>&1");
}

std::string Quoted(const std::string& str) {
    return "'" + str + "'";
}
