// A file a search listed, found again from its DOS path: what deleting it and naming its host
// path share, so that both mean the same file. Internal to platform/dos.
#pragma once

#include "Listing.h"
#include "core/Types.h"
#include "dos/DosWait.h"
#include "dos/Find.h"

#include <string>
#include <vector>

class CListedFile {
public:
    // Resolves pszPath ("c:\dir\file.txt", any case) afresh from the drive's root and checks,
    // as the last step, that the host file there is the one fileId names (IsFile).
    // The directories on the way stay open until the next call, which reuses those that lie
    // on its path. A served drive is waited for through wait.
    bool Find(const char* pszPath, const CDosFileId& fileId, CDosWait& wait);

    // Whether pszName in fdDir is, at this moment, the file fileId names: a regular file of
    // the drive (not one mounted there) with that identity. Its attributes in nAttrib.
    static bool IsFile(const CDriveContext& context, int fdDir, const char* pszName,
                       const CDosFileId& fileId, BYTE& nAttrib);

    // Valid after a successful Find.
    int GetDirectoryFd() const { return m_arrChain.back()->GetFd(); }
    const CDriveContext& GetContext() const { return *m_arrChain.back()->GetContext(); }
    const std::shared_ptr<const CDriveContext>& GetSharedContext() const {
        return m_arrChain.back()->GetContext();
    }
    const char* GetHostName() const { return m_arrChain.back()->HostName(*m_pEntry); }
    // As the file has them now.
    BYTE GetAttrib() const { return m_nAttrib; }
    // The directory names as the host has them, from the drive's root: the table's path when
    // it still leads to the root held open, else wherever the system says that root now is.
    std::string GetHostPath() const;

private:
    std::vector<CListingRef> m_arrChain; // root first, the file's directory last
    std::vector<std::string> m_arrShortDirs;
    char m_chDrive = 0;
    const CDosListing::CEntry* m_pEntry = nullptr;
    BYTE m_nAttrib = 0;
};
