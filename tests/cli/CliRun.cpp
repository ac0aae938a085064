#include "CliRun.h"

#include <fstream>
#include <iterator>

std::string ReadFile(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

CCommandRun RunCli(const std::string& strTable, const std::string& strArgs,
                   const std::string& strBefore, const std::string& strErrors,
                   const std::string& strProgram) {
    const std::string strCommand = strBefore + " TZ=UTC0 TWINSCAN_DRIVES='" + strTable + "' '" +
                                   strProgram + "' " + strArgs + " 2>'" + strErrors + "'";
    return RunCommand(strCommand);
}
