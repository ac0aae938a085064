// twinscan-make-tree [--deep] DIR NFILES [SEED]
//
// Makes the trees the search benchmark walks: NFILES regular files under DIR, the same tree for
// the same shape, NFILES and SEED. The default shape follows a disk of programs and documents:
// directories a few levels deep that mostly hold tens to hundreds of entries (a rare one
// thousands, never more than 10,000), about 40% of the files named from a pool of common names
// in several letter cases, the rest 8.3 names, long names and a few UTF-8 names, about 3% hidden
// files and a few hidden directories. --deep follows a source or package tree instead: most
// directories ten to sixteen levels deep, a dozen entries to a directory, and a tenth of the
// files named from the pool, so that fewer names have twins. Sizes are set with ftruncate, so the
// files are sparse and the tree takes little disk; modification times spread over four decades, a
// few of them before 1980.

#include "BenchRandom.h"
#include "NamePool.h"
#include "core/FileDescriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::uint64_t MAX_SUBDIRECTORIES = 10;
constexpr int NAME_ATTEMPTS = 8;
constexpr std::uint64_t MAX_FILE_SIZE = 4 << 20;
constexpr std::int64_t TIME_1970 = 0;
constexpr std::int64_t TIME_1980 = 315532800;
constexpr std::int64_t TIME_1983 = 410227200;
constexpr std::int64_t TIME_2025 = 1735689600;

// How a directory is filled: the files it holds itself (now and then a big directory's worth),
// how many subdirectories share the rest, the least a subdirectory gets, and the names.
struct CTreeShape {
    double m_dBigChance;
    std::uint64_t m_nBigLow;
    std::uint64_t m_nBigHigh;
    std::uint64_t m_nFilesLow;
    std::uint64_t m_nFilesHigh;
    std::uint64_t m_nChildrenLow;
    std::uint64_t m_nChildrenHigh; // at most MAX_SUBDIRECTORIES
    std::uint64_t m_nMinShare;
    CNamePool::CMix m_mix;
};

constexpr CTreeShape DEFAULT_SHAPE = {0.015, 1000, 9000, 8, 400, 2, 10, 40, CNamePool::DEFAULT_MIX};
constexpr CTreeShape DEEP_SHAPE = {0.005, 100, 2000, 1, 30, 1, 4, 20, {0.10, 0.40, 0.995}};
static_assert(DEFAULT_SHAPE.m_nChildrenHigh <= MAX_SUBDIRECTORIES &&
              DEEP_SHAPE.m_nChildrenHigh <= MAX_SUBDIRECTORIES);

[[noreturn]] void Fail(const std::string& strWhat) {
    std::fprintf(stderr, "twinscan-make-tree: %s: %s\n", strWhat.c_str(), std::strerror(errno));
    std::exit(1);
}

struct CTreeCounts {
    std::uint64_t m_nFiles = 0;
    std::uint64_t m_nDirectories = 0;
    std::uint64_t m_nHiddenFiles = 0;
    std::uint64_t m_nHiddenDirectories = 0;
    // Files that are not hidden and lie under no hidden directory: what a search should find.
    std::uint64_t m_nVisibleFiles = 0;
};

class CTreeMaker {
public:
    CTreeMaker(const CTreeShape& shape, std::uint64_t nSeed) : m_shape(shape), m_rng(nSeed) {}

    // Puts nBudget files into the directory fdDir and the subdirectories it creates below it.
    void Fill(int fdDir, std::uint64_t nBudget, bool bInHidden);

    const CTreeCounts& GetCounts() const { return m_counts; }

private:
    void MakeFile(int fdDir, bool bInHidden);
    CFileDescriptor MakeDirectory(int fdDir, bool bHidden);
    void SetTimes(int fd);

    const CTreeShape& m_shape;
    CBenchRandom m_rng;
    CNamePool m_pool;
    CTreeCounts m_counts;
    std::uint64_t m_nFallback = 0;
};

void CTreeMaker::SetTimes(int fd) {
    const std::int64_t nTime =
        m_rng.Chance(0.002) ? static_cast<std::int64_t>(m_rng.Between(TIME_1970, TIME_1980 - 1))
                            : static_cast<std::int64_t>(m_rng.Between(TIME_1983, TIME_2025));
    const timespec aTimes[2] = {{nTime, 0}, {nTime, 0}};
    if (futimens(fd, aTimes) != 0)
        Fail("futimens");
}

void CTreeMaker::MakeFile(int fdDir, bool bInHidden) {
    const mode_t nMode = m_rng.Chance(0.02) ? 0444 : 0644;
    std::string strName;
    CFileDescriptor fd;
    for (int nAttempt = 0; !fd; ++nAttempt) {
        strName = nAttempt < NAME_ATTEMPTS ? m_pool.DrawFileName(m_rng, m_shape.m_mix)
                                           : "F" + std::to_string(++m_nFallback);
        fd.Reset(openat(fdDir, strName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, nMode));
        if (!fd && errno != EEXIST)
            Fail("cannot create " + strName);
    }
    const std::uint64_t nSize = m_rng.Chance(0.04) ? 0 : m_rng.LogUniform(1, MAX_FILE_SIZE);
    if (nSize != 0 && ftruncate(fd.Get(), static_cast<off_t>(nSize)) != 0)
        Fail("ftruncate " + strName);
    SetTimes(fd.Get());
    const bool bHidden = strName[0] == '.';
    ++m_counts.m_nFiles;
    m_counts.m_nHiddenFiles += bHidden ? 1 : 0;
    m_counts.m_nVisibleFiles += bHidden || bInHidden ? 0 : 1;
}

CFileDescriptor CTreeMaker::MakeDirectory(int fdDir, bool bHidden) {
    std::string strName;
    for (int nAttempt = 0;; ++nAttempt) {
        strName = nAttempt < NAME_ATTEMPTS ? CNamePool::MakeDirectoryName(m_rng)
                                           : "D" + std::to_string(++m_nFallback);
        if (bHidden)
            strName.insert(0, 1, '.');
        if (mkdirat(fdDir, strName.c_str(), 0755) == 0)
            break;
        if (errno != EEXIST)
            Fail("cannot create directory " + strName);
    }
    CFileDescriptor fd(
        openat(fdDir, strName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        Fail("cannot open directory " + strName);
    ++m_counts.m_nDirectories;
    m_counts.m_nHiddenDirectories += bHidden ? 1 : 0;
    return fd;
}

void CTreeMaker::Fill(int fdDir, std::uint64_t nBudget, bool bInHidden) {
    std::uint64_t nHere = m_rng.Chance(m_shape.m_dBigChance)
                              ? m_rng.LogUniform(m_shape.m_nBigLow, m_shape.m_nBigHigh)
                              : m_rng.LogUniform(m_shape.m_nFilesLow, m_shape.m_nFilesHigh);
    nHere = std::min(nHere, nBudget);
    std::uint64_t nRest = nBudget - nHere;
    // A handful of files left over stay here rather than making a directory of their own.
    if (nRest < 20) {
        nHere += nRest;
        nRest = 0;
    }
    for (std::uint64_t i = 0; i < nHere; ++i)
        MakeFile(fdDir, bInHidden);

    // Each subdirectory gets a few dozen files at least, so that small directories stay rare.
    const std::uint64_t nChildren =
        std::min(m_rng.Between(m_shape.m_nChildrenLow, m_shape.m_nChildrenHigh),
                 (nRest + m_shape.m_nMinShare - 1) / m_shape.m_nMinShare);
    double aWeights[MAX_SUBDIRECTORIES];
    double dTotal = 0;
    for (std::uint64_t i = 0; i < nChildren; ++i)
        dTotal += aWeights[i] = 0.2 + m_rng.Unit();
    std::uint64_t nGiven = 0;
    for (std::uint64_t i = 0; i < nChildren; ++i) {
        const std::uint64_t nShare =
            i + 1 == nChildren
                ? nRest - nGiven
                : static_cast<std::uint64_t>(static_cast<double>(nRest) * aWeights[i] / dTotal);
        nGiven += nShare;
        const bool bHidden = nShare <= 300 && m_rng.Chance(0.005);
        const CFileDescriptor fdChild = MakeDirectory(fdDir, bHidden);
        Fill(fdChild.Get(), nShare, bInHidden || bHidden);
    }
    // Now and then an empty directory, as build and cache folders leave behind.
    if (m_rng.Chance(0.01)) {
        const CFileDescriptor fdEmpty = MakeDirectory(fdDir, false);
        Fill(fdEmpty.Get(), 0, bInHidden);
    }
    SetTimes(fdDir);
}

bool ParseNumber(const char* psz, std::uint64_t& n) {
    const char* pszEnd = psz + std::strlen(psz);
    const auto result = std::from_chars(psz, pszEnd, n);
    return result.ec == std::errc() && result.ptr == pszEnd && pszEnd != psz;
}

// Creates strRoot when it is missing; refuses a directory that already holds something.
CFileDescriptor OpenEmptyRoot(const std::string& strRoot) {
    if (mkdir(strRoot.c_str(), 0755) != 0 && errno != EEXIST)
        Fail("cannot create " + strRoot);
    DIR* pDir = opendir(strRoot.c_str());
    if (pDir == nullptr)
        Fail("cannot open " + strRoot);
    for (const dirent* pEntry = readdir(pDir); pEntry != nullptr; pEntry = readdir(pDir)) {
        const std::string_view strName = pEntry->d_name;
        if (strName != "." && strName != "..") {
            std::fprintf(stderr, "twinscan-make-tree: %s is not empty\n", strRoot.c_str());
            std::exit(1);
        }
    }
    closedir(pDir);
    CFileDescriptor fd(open(strRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        Fail("cannot open " + strRoot);
    return fd;
}

} // namespace

int main(int argc, char** argv) {
    const bool bDeep = argc > 1 && std::strcmp(argv[1], "--deep") == 0;
    const int nFirst = bDeep ? 2 : 1;
    std::uint64_t nFiles = 0;
    std::uint64_t nSeed = 1;
    if (argc < nFirst + 2 || argc > nFirst + 3 || !ParseNumber(argv[nFirst + 1], nFiles) ||
        (argc == nFirst + 3 && !ParseNumber(argv[nFirst + 2], nSeed))) {
        std::fprintf(stderr, "usage: twinscan-make-tree [--deep] DIR NFILES [SEED]\n");
        return 2;
    }
    const std::string strRoot = argv[nFirst];
    CTreeMaker maker(bDeep ? DEEP_SHAPE : DEFAULT_SHAPE, nSeed);
    maker.Fill(OpenEmptyRoot(strRoot).Get(), nFiles, false);
    const CTreeCounts& counts = maker.GetCounts();
    std::printf("made %llu files and %llu directories under %s\n"
                "  hidden: %llu files, %llu directories; not hidden and under no hidden "
                "directory: %llu files\n",
                static_cast<unsigned long long>(counts.m_nFiles),
                static_cast<unsigned long long>(counts.m_nDirectories), strRoot.c_str(),
                static_cast<unsigned long long>(counts.m_nHiddenFiles),
                static_cast<unsigned long long>(counts.m_nHiddenDirectories),
                static_cast<unsigned long long>(counts.m_nVisibleFiles));
    return 0;
}
