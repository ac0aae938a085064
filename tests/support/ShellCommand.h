// Running a program as a user's shell would, for the tests of whole programs and of the tools
// they hand work to (pdftotext, lpstat, readelf).
#pragma once

#include <string>

struct CCommandRun {
    int m_nExit; // -1 when the command could not run or did not exit by itself
    std::string m_strOut;
};

// Runs strCommand with /bin/sh and collects its standard output.
CCommandRun RunCommand(const std::string& strCommand);
// The same with its standard error in the same text, as a terminal shows them.
CCommandRun RunShell(const std::string& strCommand);
// str in single quotes, for a path without any of its own.
std::string Quoted(const std::string& str);
