// Small real directory trees for tests, made under a fresh temporary directory and removed
// with everything in it when the fixture goes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CTempTree {
public:
    CTempTree();
    ~CTempTree();
    CTempTree(const CTempTree&) = delete;
    CTempTree& operator=(const CTempTree&) = delete;

    const std::string& Root() const { return m_strRoot; }
    std::string Path(const std::string& strRelative) const;
    // Creates the directories on the way as needed.
    void MakeDir(const std::string& strRelative) const;
    void MakeFile(const std::string& strRelative, long long nSize = 0) const;

private:
    std::string m_strRoot;
};

// Runs fn as the unprivileged user nobody in a child process when we are root (root reads
// through permissions), or directly otherwise. nullopt when dropping privileges failed.
std::optional<bool> RunUnprivileged(const std::function<bool()>& fn);
// Makes strPath the user's that RunUnprivileged switches to, when we are root, so that what it
// runs may take its permissions away; nothing otherwise (the user owns it already).
void GiveToUnprivileged(const std::string& strPath);

// Runs fn in a child process with a private mount table in which each (source, target) pair
// of arrBinds is bind-mounted, in order. nullopt when that cannot be done here (it needs
// CAP_SYS_ADMIN): the caller skips.
std::optional<bool>
RunWithBindMounts(const std::vector<std::pair<std::string, std::string>>& arrBinds,
                  const std::function<bool()>& fn);

// Runs fn in a child process with a private mount table in which the file system image
// strImage (of type strType, "ext4") is mounted at strTarget through a loop device, which goes
// with the child. nullopt when that cannot be done here (no loop device, no CAP_SYS_ADMIN).
std::optional<bool> RunWithImageMounted(const std::string& strImage, const char* pszType,
                                        const std::string& strTarget,
                                        const std::function<bool()>& fn);
