// twinscan-reference-walk ROOT [--threads N]
//
// Walks ROOT once as the search benchmark's reference does, on N threads (1), and prints what
// it found, one "name value" pair a line, so that the benchmark can check that the reference
// and the companion saw the same tree, and the walk can be checked against find on its own.

#include "ReferenceWalk.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned MAX_THREADS = 1024;

bool ParseThreads(const char* psz, unsigned& nThreads) {
    const char* pszEnd = psz + std::strlen(psz);
    const auto result = std::from_chars(psz, pszEnd, nThreads);
    return result.ec == std::errc() && result.ptr == pszEnd && nThreads >= 1 &&
           nThreads <= MAX_THREADS;
}

} // namespace

int main(int argc, char** argv) {
    unsigned nThreads = 1;
    if (!(argc == 2 || (argc == 4 && std::strcmp(argv[2], "--threads") == 0 &&
                        ParseThreads(argv[3], nThreads))) ||
        argv[1][0] == '-') {
        std::fprintf(stderr, "usage: twinscan-reference-walk ROOT [--threads N]\n");
        return 2;
    }
    CReferenceWalk walk(nThreads);
    const auto start = std::chrono::steady_clock::now();
    if (!walk.Run(argv[1])) {
        std::perror(argv[1]);
        return 1;
    }
    const double dSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const CReferenceWalk::CCounts& counts = walk.GetCounts();
    const auto Print = [](const char* pszName, std::uint64_t n) {
        std::printf("%s %llu\n", pszName, static_cast<unsigned long long>(n));
    };
    Print("files", counts.m_nFiles);
    Print("directories", counts.m_nDirectories);
    Print("names", counts.m_nNames);
    Print("twin-names", counts.m_nTwinNames);
    Print("statted", counts.m_nStatted);
    Print("stat-failed", counts.m_nStatFailed);
    Print("unreadable", counts.m_nUnreadable);
    Print("type-lookups", counts.m_nTypeLookups);
    std::printf("threads %u\nseconds %.3f\n", nThreads, dSeconds);
    return 0;
}
