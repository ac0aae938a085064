/*
 * Gives a listed file's host path by resolving its DOS path again; strHost stays untouched when
 * the file no longer matches fileId.
 */
#include "dos/HostPath.h"

#include "ListedFile.h"

CDosHostPathFinder::CDosHostPathFinder() : m_pFile(std::make_unique<CListedFile>()) {}

CDosHostPathFinder::~CDosHostPathFinder() = default;

BOOL CDosHostPathFinder::Find(const char* pszPath, const CDosFileId& fileId, std::string& strHost) {
    if (!m_pFile->Find(pszPath, fileId))
        return FALSE;
    strHost = m_pFile->GetHostPath();
    return TRUE;
}
