// Running the companion the way a script does, for its tests.
#pragma once

#include "support/ShellCommand.h"

#include <string>

std::string ReadFile(const std::string& strPath);

// Runs the companion (the one built, or a copy at strProgram) in UTC with the drive table given
// and the arguments (already quoted), after the shell commands strBefore; standard error goes to
// strErrors.
CCommandRun RunCli(const std::string& strTable, const std::string& strArgs,
                   const std::string& strBefore = "", const std::string& strErrors = "/dev/null",
                   const std::string& strProgram = TWINSCAN_CLI);
