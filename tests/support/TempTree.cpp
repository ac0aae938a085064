#include "support/TempTree.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

CTempTree::CTempTree() {
    std::string strTemplate = (fs::temp_directory_path() / "twinscan-test-XXXXXX").string();
    if (!mkdtemp(strTemplate.data()))
        throw std::runtime_error("mkdtemp failed");
    m_strRoot = strTemplate;
    // Readable by the unprivileged user that permission tests switch to.
    chmod(m_strRoot.c_str(), 0755);
}

CTempTree::~CTempTree() {
    std::error_code ec;
    // Tests take permissions away; give them back so that everything can be removed.
    for (auto it = fs::recursive_directory_iterator(m_strRoot, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec))
            chmod(it->path().c_str(), 0755);
    }
    fs::remove_all(m_strRoot, ec);
}

std::string CTempTree::Path(const std::string& strRelative) const {
    return m_strRoot + "/" + strRelative;
}

void CTempTree::MakeDir(const std::string& strRelative) const {
    fs::create_directories(Path(strRelative));
    chmod(Path(strRelative).c_str(), 0755);
}

void CTempTree::MakeFile(const std::string& strRelative, long long nSize) const {
    const fs::path path = Path(strRelative);
    if (path.has_parent_path() && !fs::exists(path.parent_path()))
        MakeDir(fs::relative(path.parent_path(), m_strRoot).string());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ftruncate(fd, nSize) != 0)
        throw std::runtime_error("cannot make " + path.string());
    close(fd);
}

std::optional<bool> RunUnprivileged(const std::function<bool()>& fn) {
    if (geteuid() != 0)
        return fn();
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        const gid_t nobodyGroup = 65534;
        const uid_t nobody = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(nobodyGroup) != 0 || setuid(nobody) != 0)
            _exit(2);
        _exit(fn() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 2)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}
