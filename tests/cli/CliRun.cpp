#include "CliRun.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

std::string ReadFile(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

CRun RunCli(const std::string& strTable, const std::string& strArgs, const std::string& strBefore,
            const std::string& strErrors) {
    const std::string strCommand = strBefore + " TZ=UTC0 TWINSCAN_DRIVES='" + strTable + "' '" +
                                   TWINSCAN_CLI "' " + strArgs + " 2>'" + strErrors + "'";
    FILE* pPipe = popen(strCommand.c_str(), "r");
    CRun run{-1, {}};
    char achBuffer[4096];
    for (std::size_t n; (n = std::fread(achBuffer, 1, sizeof achBuffer, pPipe)) > 0;)
        run.m_strOut.append(achBuffer, n);
    const int nStatus = pclose(pPipe);
    run.m_nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    return run;
}
