// Finding the status of the entries a walk left without it, a directory at a time.
#include "DriveContext.h"
#include "DriveRoot.h"
#include "FileStatus.h"
#include "PathResolver.h"
#include "WalkParts.h"
#include "dos/DirectoryScan.h"
#include "dos/DosDate.h"
#include "dos/ShortName.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t READ_BUFFER_SIZE = std::size_t{32} * 1024;
// Fewer directories for each thread are not worth starting it.
constexpr std::size_t MIN_PER_THREAD = 16;

struct CWanted {
    const char* m_pszDirectory;
    CDosLaterRequest* m_pRequest;

    std::uint32_t Inode() const { return m_pRequest->m_entry.m_nInode; }
};

// Whether pszName in fdDir is the file the request wants. Where it is not, a reason other than
// the file's going (it could not be examined, or is mounted there from elsewhere) is kept: it is
// why the file is not found, should no other name be it.
bool Find(CDosLaterRequest& request, int fdDir, const CDriveContext& context, const char* pszName,
          CLocalTimeCache& localTime) {
    if (LaterNameHash(pszName) != request.m_entry.m_wNameHash)
        return false;
    int nError = 0;
    std::uint64_t nInode = 0;
    // A hidden name is no reason to pass it over: the scan that met it judged that.
    if (!ReadEntryStatus(context, fdDir, pszName, _A_HIDDEN, localTime, request.m_status, nError,
                         &nInode)) {
        if (nError != ENOENT)
            request.m_nError = nError;
        return false;
    }
    if (static_cast<std::uint32_t>(nInode) != request.m_entry.m_nInode)
        return false;
    request.m_bFound = true;
    request.m_nError = 0;
    return true;
}

// Most listed names are 8.3 names already, and most of those are all upper or all lower case
// on the host: the entry is looked for under those names before its directory is read. An
// alias says nothing of the host name.
bool FindByShortName(CDosLaterRequest& request, int fdDir, const CDriveContext& context,
                     CLocalTimeCache& localTime) {
    if (!request.m_pszName || std::strchr(request.m_pszName, '~'))
        return false;
    if (Find(request, fdDir, context, request.m_pszName, localTime))
        return true;
    std::string strLower(request.m_pszName);
    for (char& ch : strLower)
        ch = CShortName::ToLower(ch);
    // A name that lowering leaves unchanged, such as "123", has just been tried and is not looked
    // up twice.
    return strLower != request.m_pszName &&
           Find(request, fdDir, context, strLower.c_str(), localTime);
}

// Where a directory could not be opened or read to its end, the requests not found in it have
// that reason, but for those a look at a name gave another.
void SetUnfound(CWanted* pBegin, CWanted* pEnd, int nError) {
    for (CWanted* pWanted = pBegin; pWanted != pEnd; ++pWanted) {
        CDosLaterRequest& request = *pWanted->m_pRequest;
        if (!request.m_bFound && request.m_nError == ENOENT)
            request.m_nError = nError;
    }
}

// The requests of one directory, sorted by inode.
struct CDirectoryWanted {
    CWanted* m_pBegin = nullptr;
    CWanted* m_pEnd = nullptr;
    std::string m_strKey;
    const CDriveContext* m_pContext = nullptr;
};

// Looks for the entries not found yet of one directory (sorted by inode) among what it holds
// now.
void FindInListing(int fdDir, const CDriveContext& context, CWanted* pBegin, CWanted* pEnd,
                   CLocalTimeCache& localTime) {
    alignas(dirent64) char achBuffer[READ_BUFFER_SIZE];
    ssize_t nRead;
    while ((nRead = getdents64(fdDir, achBuffer, sizeof achBuffer)) > 0) {
        for (ssize_t nOffset = 0; nOffset < nRead;) {
            const auto* pDirent = reinterpret_cast<const dirent64*>(achBuffer + nOffset);
            nOffset += pDirent->d_reclen;
            const auto nInode = static_cast<std::uint32_t>(pDirent->d_ino);
            auto it = std::lower_bound(pBegin, pEnd, nInode,
                                       [](const CWanted& wanted, std::uint32_t nWanted) {
                                           return wanted.Inode() < nWanted;
                                       });
            for (; it != pEnd && it->Inode() == nInode; ++it)
                if (!it->m_pRequest->m_bFound)
                    Find(*it->m_pRequest, fdDir, context, pDirent->d_name, localTime);
        }
    }
    if (nRead < 0)
        SetUnfound(pBegin, pEnd, errno);
}

void FindInDirectory(const CLaterDirectories& later, const CDirectoryWanted& directory,
                     CLocalTimeCache& localTime) {
    int nError = 0;
    const CFileDescriptor fdOpened = later.Open(directory.m_strKey, nError);
    const int fdDir = fdOpened.Get();
    if (fdDir < 0) {
        SetUnfound(directory.m_pBegin, directory.m_pEnd, nError);
        return;
    }
    bool bAllFound = true;
    for (CWanted* pWanted = directory.m_pBegin; pWanted != directory.m_pEnd; ++pWanted)
        bAllFound &= FindByShortName(*pWanted->m_pRequest, fdDir, *directory.m_pContext, localTime);
    if (!bAllFound)
        FindInListing(fdDir, *directory.m_pContext, directory.m_pBegin, directory.m_pEnd,
                      localTime);
}

} // namespace

void CDosWalk::FindLaterStatus(CDosLaterRequest* arrRequests, std::size_t nCount) {
    m_pParts->m_statusReaders.WaitAll();
    std::vector<CWanted> arrWanted;
    arrWanted.reserve(nCount);
    for (std::size_t i = 0; i < nCount; ++i) {
        arrRequests[i].m_bFound = false;
        arrRequests[i].m_nError = ENOENT;
        if (arrRequests[i].m_pszDirectory)
            arrWanted.push_back({arrRequests[i].m_pszDirectory, &arrRequests[i]});
    }
    std::sort(arrWanted.begin(), arrWanted.end(), [](const CWanted& a, const CWanted& b) {
        if (a.m_pszDirectory != b.m_pszDirectory)
            return std::less<>()(a.m_pszDirectory, b.m_pszDirectory);
        return a.Inode() < b.Inode();
    });
    // Credentials and mounts as a walk from each root would take them now.
    std::array<std::shared_ptr<const CDriveContext>, 26> arrContexts;
    std::vector<CDirectoryWanted> arrDirectories;
    for (auto it = arrWanted.begin(); it != arrWanted.end();) {
        const auto itEnd = std::find_if(it, arrWanted.end(), [&](const CWanted& wanted) {
            return wanted.m_pszDirectory != it->m_pszDirectory;
        });
        CDirectoryWanted directory;
        directory.m_pBegin = &*it;
        directory.m_pEnd = &*it + (itEnd - it);
        it = itEnd;
        if (!CPathResolver::KeyOf(directory.m_pBegin->m_pszDirectory, directory.m_strKey))
            continue;
        const char chDrive = directory.m_strKey.front();
        std::shared_ptr<const CDriveContext>& rpContext =
            arrContexts[static_cast<std::size_t>(chDrive - 'A') % arrContexts.size()];
        if (!rpContext && DosDriveRootFd(chDrive) >= 0)
            rpContext = CDriveContext::ForRoot(DosDriveRootFd(chDrive));
        directory.m_pContext = rpContext.get();
        if (directory.m_pContext)
            arrDirectories.push_back(std::move(directory));
    }
    // Each directory is a few system calls, and there may be many thousands: the threads that
    // read ahead of a walk share them.
    std::atomic<std::size_t> nNext{0};
    const auto FindSome = [&] {
        CLocalTimeCache localTime;
        for (std::size_t i;
             (i = nNext.fetch_add(1, std::memory_order_relaxed)) < arrDirectories.size();)
            FindInDirectory(m_pParts->m_later, arrDirectories[i], localTime);
    };
    const std::size_t nThreads = std::min<std::size_t>(m_pParts->m_readAhead.GetReaders(),
                                                       arrDirectories.size() / MIN_PER_THREAD);
    std::vector<std::thread> arrThreads;
    for (std::size_t i = 1; i < nThreads; ++i)
        arrThreads.emplace_back(FindSome);
    FindSome();
    for (std::thread& thread : arrThreads)
        thread.join();
}
