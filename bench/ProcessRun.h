#pragma once

#include <string>
#include <vector>

// One run of another program, the way the benchmark compares whole processes: standard output
// and standard error go to /dev/null, and twinscan-measure, the child's small parent, reports
// the kernel's accounting of it: wall and CPU time and peak resident memory.
struct CProcessFigures {
    double m_dWallSeconds = 0;
    double m_dCpuSeconds = 0; // user and system time together, of every thread
    long m_nPeakKiB = 0;      // ru_maxrss
};

// Runs arrArgs[0] (a path) with arrArgs, the environment of this process changed by arrEnv
// ("NAME=value" entries replace the inherited ones, a bare "NAME" removes it). Fails the
// benchmark when the program cannot start or does not exit with status 0.
CProcessFigures RunProcess(const std::vector<std::string>& arrArgs,
                           const std::vector<std::string>& arrEnv = {});

// Runs a program the same way, without twinscan-measure, and returns what it wrote to fdOutput
// (standard output or standard error); the other of the two goes to /dev/null.
std::string RunForOutput(const std::vector<std::string>& arrArgs,
                         const std::vector<std::string>& arrEnv, int fdOutput);

// The directory of this executable, where the other benchmark programs lie.
std::string OwnDirectory();

// The full path of a program found in PATH, or empty.
std::string FindInPath(const char* pszProgram);

[[noreturn]] void Fail(const std::string& strWhat);
