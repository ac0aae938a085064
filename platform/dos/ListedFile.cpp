#include "ListedFile.h"

#include "DriveRoot.h"
#include "PathResolver.h"
#include "dos/DosPattern.h"
#include "dos/DriveTable.h"
#include "dos/ShortName.h"

#include <climits>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// An inode number is unique only within its device, so both are compared.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The host path of drive chDrive's root without a closing '/', "" for "/".
std::string RootHostPath(char chDrive) {
    std::string strRoot;
    const int fdRoot = DosDriveRootFd(chDrive);
    struct stat stHeld;
    struct stat stNamed;
    if (fdRoot < 0 || fstat(fdRoot, &stHeld) != 0)
        return strRoot;
    if (!DosGetDriveRoot(chDrive, strRoot) || stat(strRoot.c_str(), &stNamed) != 0 ||
        !SameFile(stHeld, stNamed)) {
        // The table's path was moved or replaced since the root was opened.
        char szPath[PATH_MAX];
        const std::string strLink = "/proc/self/fd/" + std::to_string(fdRoot);
        // readlink adds no NUL, so the length it returns bounds the text; a failure leaves the
        // root as "".
        const ssize_t nLength = readlink(strLink.c_str(), szPath, sizeof szPath - 1);
        strRoot.assign(szPath, nLength > 0 ? static_cast<std::size_t>(nLength) : 0);
    }
    // "/" becomes "" and "/data/" becomes "/data", since GetHostPath puts a '/' before each name.
    while (!strRoot.empty() && strRoot.back() == '/')
        strRoot.pop_back();
    return strRoot;
}

// CListedFile::IsFile for the entry of directory, looked at on a thread of the layer where the
// drive is served and this thread must not wait for it in one piece (see CDosWait); false
// also when the wait is given up.
bool IsListedFile(const CDosListing& directory, const CDosListing::CEntry& entry,
                  const CDosFileId& fileId, BYTE& nAttrib, CDosWait& wait) {
    const std::shared_ptr<const CDriveContext>& pContext = directory.GetContext();
    CFileDescriptor fdDir =
        pContext->IsServed() ? wait.CopyForAside(directory.GetFd()) : CFileDescriptor();
    if (!fdDir)
        return CListedFile::IsFile(*pContext, directory.GetFd(), directory.HostName(entry), fileId,
                                   nAttrib);
    // What the look uses is its own, as it may end after the listing has gone.
    struct CLook {
        std::shared_ptr<const CDriveContext> m_pContext;
        CFileDescriptor m_fdDir;
        std::string m_strName;
        CDosFileId m_fileId;
        bool m_bFile = false;
        BYTE m_nAttrib = 0;
    };
    auto pLook = std::make_shared<CLook>(
        CLook{pContext, std::move(fdDir), directory.HostName(entry), fileId});
    if (!wait.RunAside([pLook] {
            pLook->m_bFile =
                CListedFile::IsFile(*pLook->m_pContext, pLook->m_fdDir.Get(),
                                    pLook->m_strName.c_str(), pLook->m_fileId, pLook->m_nAttrib);
        }) ||
        !pLook->m_bFile)
        return false;
    nAttrib = pLook->m_nAttrib;
    return true;
}

} // namespace

bool CListedFile::IsFile(const CDriveContext& context, int fdDir, const char* pszName,
                         const CDosFileId& fileId, BYTE& nAttrib) {
    struct stat st;
    bool bOtherMount = false;
    CDosFileId idNow;
    if (fileId.m_nFingerprint == 0 || !context.StatAt(fdDir, pszName, st, bOtherMount, &idNow) ||
        !S_ISREG(st.st_mode) || bOtherMount || idNow != fileId)
        return false;
    nAttrib = context.AttributesOf(pszName, st, bOtherMount);
    return true;
}

bool CListedFile::Find(const char* pszPath, const CDosFileId& fileId, CDosWait& wait) {
    m_pEntry = nullptr;
    CDosPath path;
    char szShort[CShortName::MAX_LENGTH + 1];
    if (!pszPath || fileId.m_nFingerprint == 0 || !CPathResolver::Split(pszPath, path) ||
        CDosPattern::HasWildcards(path.m_strLast) ||
        !CShortName::Normalize(path.m_strLast, szShort))
        return false;
    if (CPathResolver::OpenChain(path, m_arrChain, wait) != 0)
        return false;
    const CDosListing& directory = *m_arrChain.back().Get();
    const CDosListing::CEntry* pEntry = directory.FindShort(szShort);
    // Checked again at the last moment: the listing may be a moment old or older.
    if (!pEntry || !IsListedFile(directory, *pEntry, fileId, m_nAttrib, wait))
        return false;
    m_chDrive = path.m_chDrive;
    m_arrShortDirs.clear();
    for (const std::string_view strDir : path.m_arrDirs) {
        CShortName::Normalize(strDir, szShort);
        m_arrShortDirs.emplace_back(szShort);
    }
    m_pEntry = pEntry;
    return true;
}

std::string CListedFile::GetHostPath() const {
    std::string strHost = RootHostPath(m_chDrive);
    for (std::size_t d = 0; d < m_arrShortDirs.size(); ++d) {
        // Listing d is the parent of directory d: for "C:\DIR\SUB\F.TXT" the root's listing
        // translates DIR, and DIR's listing translates SUB.
        const CDosListing& parent = *m_arrChain[d].Get();
        strHost += '/';
        strHost += parent.HostName(*parent.FindShort(m_arrShortDirs[d].c_str()));
    }
    return strHost + '/' + GetHostName();
}
