#include "dos/HostPath.h"

#include "ListedFile.h"

CDosHostPathFinder::CDosHostPathFinder(CDosWait* pWait)
    : m_pFile(std::make_unique<CListedFile>()), m_wait(pWait ? *pWait : m_plainWait) {}

CDosHostPathFinder::~CDosHostPathFinder() = default;

BOOL CDosHostPathFinder::Find(const char* pszPath, const CDosFileId& fileId, std::string& strHost) {
    if (!m_pFile->Find(pszPath, fileId, m_wait))
        return FALSE;
    strHost = m_pFile->GetHostPath();
    return TRUE;
}
