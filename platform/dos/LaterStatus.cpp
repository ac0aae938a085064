// Finding the status of the entries a walk left without it, a directory at a time.
#include "DriveContext.h"
#include "DriveRoot.h"
#include "FileStatus.h"
#include "LaterDirectories.h"
#include "PathResolver.h"
#include "dos/DosDate.h"
#include "dos/DirectoryScan.h"
#include "dos/ShortName.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t READ_BUFFER_SIZE = std::size_t{32} * 1024;

struct CWanted {
    const char* m_pszDirectory;
    CDosLaterRequest* m_pRequest;

    std::uint64_t Inode() const { return m_pRequest->m_entry.m_nInode; }
};

bool Find(CDosLaterRequest& request, int fdDir, const CDriveContext& context, const char* pszName,
          CLocalTimeCache& localTime) {
    request.m_bFound = LaterNameHash(pszName) == request.m_entry.m_wNameHash &&
                       ReadFileStatus(context, fdDir, pszName, localTime, request.m_status,
                                      &request.m_entry.m_nInode);
    return request.m_bFound;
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
    return strLower != request.m_pszName &&
           Find(request, fdDir, context, strLower.c_str(), localTime);
}

// Looks for the entries not found yet of one directory (sorted by inode) among what it holds
// now.
void FindInDirectory(int fdDir, const CDriveContext& context, CWanted* pBegin, CWanted* pEnd,
                     CLocalTimeCache& localTime) {
    alignas(dirent64) char achBuffer[READ_BUFFER_SIZE];
    ssize_t nRead;
    while ((nRead = getdents64(fdDir, achBuffer, sizeof achBuffer)) > 0) {
        for (ssize_t nOffset = 0; nOffset < nRead;) {
            const auto* pDirent = reinterpret_cast<const dirent64*>(achBuffer + nOffset);
            nOffset += pDirent->d_reclen;
            auto it = std::lower_bound(pBegin, pEnd, pDirent->d_ino,
                                       [](const CWanted& wanted, std::uint64_t nInode) {
                                           return wanted.Inode() < nInode;
                                       });
            for (; it != pEnd && it->Inode() == pDirent->d_ino; ++it)
                if (!it->m_pRequest->m_bFound)
                    Find(*it->m_pRequest, fdDir, context, pDirent->d_name, localTime);
        }
    }
}

} // namespace

void DosFindLaterStatus(CDosLaterRequest* arrRequests, std::size_t nCount) {
    std::vector<CWanted> arrWanted;
    arrWanted.reserve(nCount);
    for (std::size_t i = 0; i < nCount; ++i) {
        arrRequests[i].m_bFound = false;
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
    CLocalTimeCache localTime;
    std::string strKey;
    for (auto it = arrWanted.begin(); it != arrWanted.end();) {
        const auto itEnd = std::find_if(it, arrWanted.end(), [&](const CWanted& wanted) {
            return wanted.m_pszDirectory != it->m_pszDirectory;
        });
        const auto itGroup = std::exchange(it, itEnd);
        if (!CPathResolver::KeyOf(itGroup->m_pszDirectory, strKey))
            continue;
        const char chDrive = strKey.front();
        std::shared_ptr<const CDriveContext>& rpContext =
            arrContexts[static_cast<std::size_t>(chDrive - 'A') % arrContexts.size()];
        if (!rpContext && DosDriveRootFd(chDrive) >= 0)
            rpContext = CDriveContext::ForRoot(DosDriveRootFd(chDrive));
        const CFileDescriptor fdOpened =
            rpContext ? CLaterDirectories::Open(strKey) : CFileDescriptor();
        const int fdDir = fdOpened.Get();
        if (fdDir < 0)
            continue;
        bool bAllFound = true;
        for (auto itWanted = itGroup; itWanted != itEnd; ++itWanted)
            bAllFound &= FindByShortName(*itWanted->m_pRequest, fdDir, *rpContext, localTime);
        if (!bAllFound)
            FindInDirectory(fdDir, *rpContext, &*itGroup, &*itGroup + (itEnd - itGroup), localTime);
    }
}

void DosForgetLaterStatus() {
    CLaterDirectories::Clear();
}
