// twinscan-bare-walk TREE
//
// Walks TREE once as the search benchmark's baseline does and prints what it saw and how long
// it took, so that the baseline can be checked against find and du on its own.

#include "BareWalk.h"

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: twinscan-bare-walk TREE\n");
        return 2;
    }
    CBareWalk walk;
    const auto start = std::chrono::steady_clock::now();
    if (!walk.Run(argv[1])) {
        std::perror(argv[1]);
        return 1;
    }
    const double dSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const CBareWalk::CCounts& counts = walk.GetCounts();
    std::printf("%llu regular files (%llu neither hidden nor under a hidden directory), %llu "
                "directories, %llu unreadable, in %.3f s\n",
                static_cast<unsigned long long>(counts.m_nFiles),
                static_cast<unsigned long long>(counts.m_nVisibleFiles),
                static_cast<unsigned long long>(counts.m_nDirectories),
                static_cast<unsigned long long>(counts.m_nUnreadable), dSeconds);
    return 0;
}
