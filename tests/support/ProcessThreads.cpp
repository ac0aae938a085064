#include "support/ProcessThreads.h"

#include <dirent.h>

std::size_t CountThreads() {
    std::size_t nCount = 0;
    DIR* pDir = opendir("/proc/self/task");
    while (pDir && readdir(pDir))
        ++nCount;
    if (pDir)
        closedir(pDir);
    return nCount;
}
