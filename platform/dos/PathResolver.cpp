#include "PathResolver.h"

#include "DriveRoot.h"
#include "DriveWait.h"
#include "LaterDirectories.h"
#include "ListingCache.h"
#include "ReadAhead.h"
#include "dos/Find.h"
#include "dos/ShortName.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace {

constexpr int DIRECTORY_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

using CShortBuffer = std::array<char, CShortName::MAX_LENGTH + 1>;

void (*g_pfnUnread)(const char*, int) = nullptr;

// A directory that cannot be opened yields no entries, as DOS gave none, and one that cannot be
// read whole yields what could be; the caller is told either way, so that a search does not find
// less without a word.
void ReportUnread(const std::string& strKey, int nError) {
    if (g_pfnUnread)
        g_pfnUnread(strKey.c_str(), nError);
}

// An error opening a directory that the search is told of. A directory removed, or replaced
// by an entry of another kind, since its parent was read has gone as a vanished file has:
// nothing in it is missed.
bool IsUnreadError(int nError) {
    return nError != ENOENT && nError != ENOTDIR && nError != ELOOP;
}

// A listing read now, by this thread or a reader, as its caller takes it.
CListingRef Taken(CListingRef listing) {
    if (listing->GetReadError() != 0)
        ReportUnread(listing->GetKey(), listing->GetReadError());
    return listing;
}

// The cache keys of every level: the key of depth d is the first arrEnds[d] characters.
struct CKeys {
    std::string m_strKey;
    std::vector<std::size_t> m_arrEnds;
    std::vector<CShortBuffer> m_arrShort;

    std::string KeyAt(std::size_t nDepth) const { return m_strKey.substr(0, m_arrEnds[nDepth]); }
};

bool MakeKeys(const CDosPath& path, CKeys& keys) {
    // Every directory the walk enters comes here: room for the whole key is made at once.
    keys.m_strKey.reserve(2 + path.m_arrDirs.size() * (1 + CShortName::MAX_LENGTH));
    keys.m_strKey = {CShortName::ToUpper(path.m_chDrive), ':'};
    keys.m_arrEnds.reserve(path.m_arrDirs.size() + 1);
    keys.m_arrEnds.push_back(keys.m_strKey.size());
    keys.m_arrShort.resize(path.m_arrDirs.size());
    for (std::size_t i = 0; i < path.m_arrDirs.size(); ++i) {
        if (!CShortName::Normalize(path.m_arrDirs[i], keys.m_arrShort[i].data()))
            return false;
        keys.m_strKey += '\\';
        keys.m_strKey += keys.m_arrShort[i].data();
        keys.m_arrEnds.push_back(keys.m_strKey.size());
    }
    return true;
}

// A directory the walk opens and reads itself: on whichever thread, as it uses nothing of the
// program's thread's.
struct CDirectoryRead {
    // What is read: m_strName below m_fdParent, on the drive of m_pContext, or when it is empty
    // the drive's root, whose context is then made from it.
    int m_fdParent = -1;
    CFileDescriptor m_fdParentCopy; // what m_fdParent is, when read on another thread
    std::string m_strName;
    std::shared_ptr<const CDriveContext> m_pContext;
    bool m_bStatusLater = false;
    // What came of it.
    CSoleListing m_pListing; // nullptr when it could not be opened or is not to be entered
    int m_nOpenError = 0;
    struct stat m_stSelf {};

    void Run() {
        CFileDescriptor fdDir(openat(m_fdParent, m_strName.c_str(), DIRECTORY_FLAGS));
        if (!fdDir) {
            m_nOpenError = errno;
            return;
        }
        const struct stat* pstSelf = nullptr;
        if (!m_pContext) {
            m_pContext = CDriveContext::ForRoot(fdDir.Get());
            if (!m_pContext)
                return;
        } else {
            // The entry may have been replaced by a mount point since the parent was read.
            bool bOtherMount = true;
            if (!m_pContext->StatAt(fdDir.Get(), "", m_stSelf, bOtherMount) || bOtherMount ||
                m_stSelf.st_dev != m_pContext->GetDevice())
                return;
            pstSelf = &m_stSelf;
        }
        m_pListing = CDosListing::ReadUnfinished(std::move(fdDir), m_pContext, pstSelf, nullptr,
                                                 m_bStatusLater);
    }
};

// Opens and reads pszName below fdParent (see CDirectoryRead), its files' status left for later
// where they can be found again then (strHostName is its name in its parent, "" for the root).
// On a served drive, or for a root, whose drive is not known yet, a thread of the layer reads
// while this one waits and lets its user in (see CDriveWait).
CListingRef ReadOpened(int fdParent, const char* pszName,
                       std::shared_ptr<const CDriveContext> pContext, std::string strKey,
                       std::string_view strHostName, bool bStatusLater) {
    CDirectoryRead read;
    read.m_fdParent = fdParent;
    read.m_strName = pszName;
    const bool bAside = !pContext || pContext->IsServed();
    read.m_pContext = std::move(pContext);
    read.m_bStatusLater = bStatusLater && CLaterDirectories::Add(strKey, strHostName);
    CFileDescriptor fdParentCopy = bAside ? CDriveWait::CopyForAside(fdParent) : CFileDescriptor();
    if (!fdParentCopy) {
        read.Run();
    } else {
        read.m_fdParent = fdParentCopy.Get();
        read.m_fdParentCopy = std::move(fdParentCopy);
        auto pRead = std::make_shared<CDirectoryRead>(std::move(read));
        if (!CDriveWait::RunAside([pRead] { pRead->Run(); }))
            return {};
        read = std::move(*pRead);
    }
    if (read.m_nOpenError != 0 && IsUnreadError(read.m_nOpenError))
        ReportUnread(strKey, read.m_nOpenError);
    if (!read.m_pListing)
        return {};
    CListingRef listing = Taken(CDosListing::Finish(std::move(read.m_pListing), std::move(strKey)));
    listing->SetFindableLater(read.m_bStatusLater);
    return listing;
}

// A fresh open of the root the table holds, with its own position for reading: the drive is
// the directory opened with the table, whatever its host path leads to now.
CListingRef OpenRoot(char chDrive, const CKeys& keys, bool bStatusLater) {
    if (CDriveWait::HasGivenUp())
        return {};
    const int fdHeld = DosDriveRootFd(chDrive);
    if (fdHeld < 0)
        return {};
    return ReadOpened(fdHeld, ".", nullptr, keys.KeyAt(0), "", bStatusLater);
}

// The subdirectory pszShort of parent, which must be a directory on the drive's device.
// bReadAhead takes it from the readers when they have read it.
CListingRef OpenChild(const CDosListing& parent, const char* pszShort, std::string strKey,
                      bool bReadAhead, bool bStatusLater) {
    const CDosListing::CEntry* pEntry = parent.FindShort(pszShort);
    if (!pEntry || (pEntry->m_nAttrib & _A_SUBDIR) == 0 || (pEntry->m_nAttrib & _A_SYSTEM) != 0)
        return {};
    bool bRejected = false;
    const auto nEntry = static_cast<std::uint32_t>(pEntry - &parent.GetEntry(0));
    if (bReadAhead) {
        if (CListingRef read = CReadAhead::Take(parent, nEntry, strKey, bRejected)) {
            // Read without the files' status, which must then be read while it lives where
            // they cannot be found again.
            read->SetFindableLater(
                CLaterDirectories::Add(read->GetKey(), parent.HostName(*pEntry)));
            return Taken(std::move(read));
        }
    }
    if (bRejected || CDriveWait::HasGivenUp())
        return {};
    return ReadOpened(parent.GetFd(), parent.HostName(*pEntry), parent.GetContext(),
                      std::move(strKey), parent.HostName(*pEntry), bStatusLater);
}

} // namespace

void DosSetUnreadDirectoryHandler(void (*pfnHandler)(const char* pszDirectory, int nError)) {
    g_pfnUnread = pfnHandler;
}

bool CPathResolver::Split(std::string_view strPath, CDosPath& path) {
    if (strPath.size() < 3 || strPath[1] != ':' || strPath[2] != '\\')
        return false;
    const char chDrive = CShortName::ToUpper(strPath[0]);
    if (chDrive < 'A' || chDrive > 'Z')
        return false;
    path.m_chDrive = static_cast<char>(chDrive - 'A' + 'a');
    path.m_arrDirs.clear();
    strPath.remove_prefix(3);
    // Every find first splits its path: room for its directories is made at once.
    path.m_arrDirs.reserve(std::min<std::size_t>(
        static_cast<std::size_t>(std::count(strPath.begin(), strPath.end(), '\\')), MAX_DEPTH));
    for (std::size_t nEnd; (nEnd = strPath.find('\\')) != std::string_view::npos;) {
        const std::string_view strDir = strPath.substr(0, nEnd);
        if (strDir.empty() || strDir == "." || strDir == ".." || path.m_arrDirs.size() == MAX_DEPTH)
            return false;
        path.m_arrDirs.push_back(strDir);
        strPath.remove_prefix(nEnd + 1);
    }
    path.m_strLast = strPath;
    return !strPath.empty();
}

bool CPathResolver::KeyOf(std::string_view strDirectory, std::string& strKey) {
    const std::string strPattern = std::string(strDirectory) + '*';
    CDosPath path;
    CKeys keys;
    if (!Split(strPattern, path) || !MakeKeys(path, keys))
        return false;
    strKey = std::move(keys.m_strKey);
    return true;
}

unsigned CPathResolver::OpenDirectory(const CDosPath& path, CListingRef& listing) {
    CKeys keys;
    if (!MakeKeys(path, keys))
        return DOS_ERROR_PATH_NOT_FOUND;
    const std::size_t nTarget = path.m_arrDirs.size();
    CListingRef current;
    std::size_t nDepth = 0;
    for (std::size_t d = nTarget; d-- > 0;) {
        if (CDosListing* pCached =
                CListingCache::Find(std::string_view(keys.m_strKey).substr(0, keys.m_arrEnds[d]))) {
            current = CListingRef(*pCached);
            nDepth = d;
            break;
        }
    }
    if (!current)
        current = OpenRoot(path.m_chDrive, keys, true);
    for (; current && nDepth < nTarget; ++nDepth)
        current = OpenChild(*current.Get(), keys.m_arrShort[nDepth].data(), keys.KeyAt(nDepth + 1),
                            true, true);
    if (!current)
        return DOS_ERROR_PATH_NOT_FOUND;
    CListingCache::Insert(current.Get());
    CReadAhead::Submit(*current.Get());
    listing = std::move(current);
    return 0;
}

unsigned CPathResolver::OpenChain(const CDosPath& path, std::vector<CListingRef>& arrChain) {
    CKeys keys;
    if (!MakeKeys(path, keys)) {
        arrChain.clear();
        return DOS_ERROR_PATH_NOT_FOUND;
    }
    const std::size_t nTarget = path.m_arrDirs.size();
    std::size_t nKept = 0;
    while (nKept < arrChain.size() && nKept <= nTarget &&
           arrChain[nKept]->GetKey() == keys.KeyAt(nKept))
        ++nKept;
    arrChain.erase(arrChain.begin() + static_cast<std::ptrdiff_t>(nKept), arrChain.end());
    if (arrChain.empty()) {
        CListingRef root = OpenRoot(path.m_chDrive, keys, false);
        if (!root)
            return DOS_ERROR_PATH_NOT_FOUND;
        arrChain.push_back(std::move(root));
    }
    for (std::size_t nDepth = arrChain.size() - 1; nDepth < nTarget; ++nDepth) {
        CListingRef child = OpenChild(*arrChain.back().Get(), keys.m_arrShort[nDepth].data(),
                                      keys.KeyAt(nDepth + 1), false, false);
        if (!child)
            return DOS_ERROR_PATH_NOT_FOUND;
        arrChain.push_back(std::move(child));
    }
    return 0;
}
