#include "PathResolver.h"

#include "DriveRoot.h"
#include "WalkParts.h"
#include "dos/Find.h"
#include "dos/ShortName.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int DIRECTORY_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

using CShortBuffer = std::array<char, CShortName::MAX_LENGTH + 1>;

// Where the host has strName in the directory fdDir (fdDir's own path where strName is empty or
// "."), as the kernel names the open directory: nothing is asked of the drive, which may be one
// that does not answer. Empty where it cannot tell.
std::string HostPathOf(int fdDir, std::string_view strName) {
    char szPath[PATH_MAX];
    const std::string strLink = "/proc/self/fd/" + std::to_string(fdDir);
    const ssize_t nLength = readlink(strLink.c_str(), szPath, sizeof szPath - 1);
    if (nLength <= 0)
        return {};
    std::string strPath(szPath, static_cast<std::size_t>(nLength));
    if (!strName.empty() && strName != ".")
        strPath.append(strPath.back() == '/' ? "" : "/").append(strName);
    return strPath;
}

// What a resolution uses of the walk it is for: its wait, and where it has one (plain
// searches have none), what it remembers and reads ahead.
struct CResolution {
    CDosWalk::CParts* m_pWalk;
    CDosWait& m_wait;

    // A directory that cannot be opened yields no entries, as DOS gave none, and one that
    // cannot be read whole yields what could be; the walk is told either way, so that a search
    // does not find less without a word.
    void ReportUnread(const std::string& strKey, int fdDir, std::string_view strName,
                      int nError) const {
        if (m_pWalk)
            m_pWalk->ReportUnread(strKey, HostPathOf(fdDir, strName), nError);
    }
    bool RemembersLater(std::string_view strKey, std::string_view strHostName) const {
        return m_pWalk && m_pWalk->m_later.Add(strKey, strHostName);
    }
};

// An error opening a directory that the search is told of. A directory removed, or replaced
// by an entry of another kind, since its parent was read has gone as a vanished file has:
// nothing in it is missed.
bool IsUnreadError(int nError) {
    return nError != ENOENT && nError != ENOTDIR && nError != ELOOP;
}

// A listing read now, by this thread or a reader, as its caller takes it.
CListingRef Taken(CListingRef listing, const CResolution& resolution) {
    if (listing->GetReadError() != 0)
        resolution.ReportUnread(listing->GetKey(), listing->GetFd(), "", listing->GetReadError());
    listing->SetWalk(resolution.m_pWalk);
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
// On a served drive (bServed), a thread of the layer reads while this one waits and lets its
// user in (see CDosWait).
CListingRef ReadOpened(int fdParent, const char* pszName,
                       std::shared_ptr<const CDriveContext> pContext, bool bServed,
                       std::string strKey, std::string_view strHostName, bool bStatusLater,
                       const CResolution& resolution) {
    CDirectoryRead read;
    read.m_fdParent = fdParent;
    read.m_strName = pszName;
    read.m_pContext = std::move(pContext);
    read.m_bStatusLater = bStatusLater && resolution.RemembersLater(strKey, strHostName);
    CFileDescriptor fdParentCopy =
        bServed ? resolution.m_wait.CopyForAside(fdParent) : CFileDescriptor();
    if (!fdParentCopy) {
        read.Run();
    } else {
        read.m_fdParent = fdParentCopy.Get();
        read.m_fdParentCopy = std::move(fdParentCopy);
        auto pRead = std::make_shared<CDirectoryRead>(std::move(read));
        if (!resolution.m_wait.RunAside([pRead] { pRead->Run(); }))
            return {};
        read = std::move(*pRead);
    }
    if (read.m_nOpenError != 0 && IsUnreadError(read.m_nOpenError))
        resolution.ReportUnread(strKey, fdParent, pszName, read.m_nOpenError);
    if (!read.m_pListing)
        return {};
    CListingRef listing =
        Taken(CDosListing::Finish(std::move(read.m_pListing), std::move(strKey)), resolution);
    listing->SetFindableLater(read.m_bStatusLater);
    return listing;
}

// A fresh open of the root the table holds, with its own position for reading: the drive is
// the directory opened with the table, whatever its host path leads to now.
// A local drive's root is read on this thread, as every local directory is.
CListingRef OpenRoot(char chDrive, const CKeys& keys, bool bStatusLater,
                     const CResolution& resolution) {
    const int fdHeld = DosDriveRootFd(chDrive);
    const bool bServed = DosDriveIsServed(chDrive);
    if (fdHeld < 0 || (bServed && resolution.m_wait.HasGivenUp()))
        return {};
    return ReadOpened(fdHeld, ".", nullptr, bServed, keys.KeyAt(0), "", bStatusLater, resolution);
}

// The subdirectory pszShort of parent, which must be a directory on the drive's device.
// A walk takes it from its readers when they have read it.
CListingRef OpenChild(const CDosListing& parent, const char* pszShort, std::string strKey,
                      bool bStatusLater, const CResolution& resolution) {
    const CDosListing::CEntry* pEntry = parent.FindShort(pszShort);
    if (!pEntry || (pEntry->m_nAttrib & _A_SUBDIR) == 0 || (pEntry->m_nAttrib & _A_SYSTEM) != 0)
        return {};
    bool bRejected = false;
    const auto nEntry = static_cast<std::uint32_t>(pEntry - &parent.GetEntry(0));
    if (resolution.m_pWalk) {
        if (CListingRef read =
                resolution.m_pWalk->m_readAhead.Take(parent, nEntry, strKey, bRejected)) {
            // Read without the files' status, which must then be read while it lives where
            // they cannot be found again.
            read->SetFindableLater(
                resolution.RemembersLater(read->GetKey(), parent.HostName(*pEntry)));
            return Taken(std::move(read), resolution);
        }
    }
    const bool bServed = parent.GetContext()->IsServed();
    if (bRejected || (bServed && resolution.m_wait.HasGivenUp()))
        return {};
    return ReadOpened(parent.GetFd(), parent.HostName(*pEntry), parent.GetContext(), bServed,
                      std::move(strKey), parent.HostName(*pEntry), bStatusLater, resolution);
}

} // namespace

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

unsigned CPathResolver::OpenDirectory(const CDosPath& path, CListingRef& listing,
                                      CDosWalk::CParts* pWalk) {
    CKeys keys;
    if (!MakeKeys(path, keys))
        return DOS_ERROR_PATH_NOT_FOUND;
    CDosWait plainWait;
    const CResolution resolution{pWalk, pWalk ? pWalk->m_wait : plainWait};
    CListingCache& cache = pWalk ? pWalk->m_cache : CListingCache::ForPlainSearches();
    const std::size_t nTarget = path.m_arrDirs.size();
    CListingRef current;
    std::size_t nDepth = 0;
    for (std::size_t d = nTarget; d-- > 0;) {
        if (CDosListing* pCached =
                cache.Find(std::string_view(keys.m_strKey).substr(0, keys.m_arrEnds[d]))) {
            current = CListingRef(*pCached);
            nDepth = d;
            break;
        }
    }
    if (!current)
        current = OpenRoot(path.m_chDrive, keys, true, resolution);
    for (; current && nDepth < nTarget; ++nDepth)
        current = OpenChild(*current.Get(), keys.m_arrShort[nDepth].data(), keys.KeyAt(nDepth + 1),
                            true, resolution);
    if (!current)
        return DOS_ERROR_PATH_NOT_FOUND;
    cache.Insert(current.Get());
    if (pWalk)
        pWalk->m_readAhead.Submit(*current.Get());
    listing = std::move(current);
    return 0;
}

unsigned CPathResolver::OpenChain(const CDosPath& path, std::vector<CListingRef>& arrChain,
                                  CDosWait& wait) {
    const CResolution resolution{nullptr, wait};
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
        CListingRef root = OpenRoot(path.m_chDrive, keys, false, resolution);
        if (!root)
            return DOS_ERROR_PATH_NOT_FOUND;
        arrChain.push_back(std::move(root));
    }
    for (std::size_t nDepth = arrChain.size() - 1; nDepth < nTarget; ++nDepth) {
        CListingRef child = OpenChild(*arrChain.back().Get(), keys.m_arrShort[nDepth].data(),
                                      keys.KeyAt(nDepth + 1), false, resolution);
        if (!child)
            return DOS_ERROR_PATH_NOT_FOUND;
        arrChain.push_back(std::move(child));
    }
    return 0;
}
