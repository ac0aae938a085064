// twinscan-measure PROGRAM [ARG...]
//
// Runs PROGRAM and writes to descriptor 3 its wall time, CPU time (user and system, seconds) and
// peak resident memory (KiB), one line. The benchmark runs every contender through this small
// process: the kernel's peak of a child counts the memory of the process that forked it
// (its copy of the parent's pages, or under vfork the parent's own, is what the child holds until
// exec), so only a parent as small as this one lets the figure be the child's own.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int REPORT_FD = 3;

double Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Seconds(const timeval& tv) {
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || fcntl(REPORT_FD, F_SETFD, FD_CLOEXEC) != 0) {
        std::fprintf(stderr, "usage: twinscan-measure PROGRAM [ARG...] 3>REPORT\n");
        return 2;
    }
    const double dStart = Now();
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int nStatus = 0;
    rusage usage{};
    if (wait4(pid, &nStatus, 0, &usage) != pid)
        return 1;
    const double dWall = Now() - dStart;
    dprintf(REPORT_FD, "%.6f %.6f %ld\n", dWall, Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
            usage.ru_maxrss);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 1;
}
