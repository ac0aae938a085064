// twinscan-delete-bench DIRECTORY COUNT
//
// What Delete File costs the layer: makes COUNT small files in DIRECTORY/d (which must not
// exist yet) unless they are there, maps DIRECTORY as drive c, lists c:\d\*.* as a search
// does, and deletes every listed file through DosRemove one after the other, as Yes To All
// does. Writes the number deleted and the wall time per file in milliseconds, one line:
// "deleted N of COUNT: X ms a file". The files may be made on the server's side of a network
// drive beforehand (bench/run-delete-bench), so that only the deletes go over the network.
#include "dos/DriveTable.h"
#include "dos/Find.h"
#include "dos/Remove.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

bool MakeFiles(const std::string& strDir, int nCount) {
    if (mkdir(strDir.c_str(), 0755) != 0)
        return false;
    for (int i = 0; i < nCount; ++i) {
        char szName[32];
        std::snprintf(szName, sizeof szName, "/F%05d.TXT", i);
        std::FILE* pFile = std::fopen((strDir + szName).c_str(), "w");
        if (!pFile || std::fputs("a file to delete\n", pFile) < 0 || std::fclose(pFile) != 0)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: twinscan-delete-bench DIRECTORY COUNT\n");
        return 2;
    }
    const std::string strRoot = argv[1];
    const int nCount = std::atoi(argv[2]);
    struct stat st;
    if (stat((strRoot + "/d").c_str(), &st) != 0 && !MakeFiles(strRoot + "/d", nCount)) {
        std::perror("twinscan-delete-bench: cannot make the files");
        return 1;
    }
    DosSetDriveTable(("c=" + strRoot).c_str());
    std::vector<std::pair<std::string, CDosFileId>> arrListed;
    _find_t find;
    for (unsigned nResult = _dos_findfirst("c:\\d\\*.*", _A_NORMAL, &find); nResult == 0;
         nResult = _dos_findnext(&find))
        arrListed.emplace_back(std::string("c:\\d\\") + find.name, find.file_id);
    const auto start = std::chrono::steady_clock::now();
    int nDeleted = 0;
    for (const auto& [strPath, fileId] : arrListed)
        nDeleted += DosRemove(strPath.c_str(), fileId) == 0 ? 1 : 0;
    const double dSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("deleted %d of %zu: %.3f ms a file\n", nDeleted, arrListed.size(),
                arrListed.empty() ? 0.0 : dSeconds * 1000 / static_cast<double>(arrListed.size()));
    return nDeleted == nCount ? 0 : 1;
}
