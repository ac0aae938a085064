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
