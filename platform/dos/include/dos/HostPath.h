// Where a file a search listed lies on the host.
#pragma once

#include "dos/DosWait.h"
#include "dos/Find.h"

#include <memory>
#include <string>

class CListedFile;

class CDosHostPathFinder {
public:
    // A served drive is waited for through pWait, when given; else in one piece.
    explicit CDosHostPathFinder(CDosWait* pWait = nullptr);
    ~CDosHostPathFinder();
    CDosHostPathFinder(const CDosHostPathFinder&) = delete;
    CDosHostPathFinder& operator=(const CDosHostPathFinder&) = delete;

    // The host path ("/usr/include/c++/12/bits/algorithm") of the file pszPath names
    // ("c:\usr\include\~ebohq67\12\bits\algorithm", any case), found the way DosRemove finds
    // the file it deletes: resolved afresh and checked to be the file fileId names, a regular
    // file. FALSE, and strHost untouched, when that file is no longer there. The directories
    // on the way stay open until the next call, so asking for many files in the order of
    // their directories reads each directory once; a finder is not for keeping.
    BOOL Find(const char* pszPath, const CDosFileId& fileId, std::string& strHost);

private:
    std::unique_ptr<CListedFile> m_pFile;
    CDosWait m_plainWait;
    CDosWait& m_wait;
};
