// Where a file about to be deleted is moved first, so that what is checked is what is then
// unlinked: a directory made for the purpose beside it, which no one but this process's user
// may write, so that no other user can put anything under the name the check looked at. Where
// no such directory can be made (the file system keeps no modes, the directory is full), a name
// beside the file that no one can guess. Internal to platform/dos.
#pragma once

#include "core/FileDescriptor.h"

#include <string>

class CAsidePlace {
public:
    // For a file named pszName in the directory fdDir.
    CAsidePlace(int fdDir, const char* pszName);
    // Removes the directory made, when it is still there under its name.
    ~CAsidePlace();
    CAsidePlace(const CAsidePlace&) = delete;
    CAsidePlace& operator=(const CAsidePlace&) = delete;

    // The directory and name the file is moved to.
    int GetFd() const { return m_fdAside; }
    const char* GetName() const { return m_strName.c_str(); }
    // Where that is from the file's directory.
    std::string GetRelativePath() const;

private:
    int m_fdDir;
    CFileDescriptor m_fdMade;
    std::string m_strMade; // the directory made, while m_fdMade holds it
    int m_fdAside;         // m_fdDir or m_fdMade
    std::string m_strName;
};
