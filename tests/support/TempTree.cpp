#include "support/TempTree.h"

#include "core/FileDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <linux/loop.h>
#include <sched.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/mount.h>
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
        // chmod follows links, so a link to a directory is passed over lest its target, perhaps
        // outside the tree, change.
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
    const CFileDescriptor fd(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd || ftruncate(fd.Get(), nSize) != 0)
        throw std::runtime_error("cannot make " + path.string());
}

namespace {

// Exit status 2 of the child: it could not prepare what fn needs.
constexpr int CHILD_NOT_READY = 2;
constexpr uid_t NOBODY = 65534;
constexpr gid_t NOBODY_GROUP = 65534;

std::optional<bool> RunInChild(const std::function<bool()>& fnPrepare,
                               const std::function<bool()>& fn) {
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        if (!fnPrepare())
            _exit(CHILD_NOT_READY);
        // _exit skips the exit handlers and the buffered output that the child inherited from the
        // test program.
        _exit(fn() ? 0 : 1);
    }
    int status = 0;
    // A child ended by a signal also gives nullopt, not false.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) == CHILD_NOT_READY)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

} // namespace

std::optional<bool> RunUnprivileged(const std::function<bool()>& fn) {
    if (geteuid() != 0)
        return fn();
    return RunInChild(
        [] {
            return setgroups(0, nullptr) == 0 && setgid(NOBODY_GROUP) == 0 && setuid(NOBODY) == 0;
        },
        fn);
}

void GiveToUnprivileged(const std::string& strPath) {
    if (geteuid() == 0 && chown(strPath.c_str(), NOBODY, NOBODY_GROUP) != 0)
        throw std::runtime_error("cannot give " + strPath + " away");
}

namespace {

bool MakePrivateMountTable() {
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Mounts strImage at strTarget through a loop device that detaches itself once unmounted: the
// device is held open until the mount holds it. A free device another process takes first is
// busy; the next free one is tried.
bool MountImage(const std::string& strImage, const char* pszType, const std::string& strTarget) {
    constexpr int MAX_TRIES = 8;
    const CFileDescriptor fdControl(open("/dev/loop-control", O_RDWR | O_CLOEXEC));
    const CFileDescriptor fdImage(open(strImage.c_str(), O_RDWR | O_CLOEXEC));
    for (int nTry = 0; fdControl && fdImage && nTry < MAX_TRIES; ++nTry) {
        const int nLoop = ioctl(fdControl.Get(), LOOP_CTL_GET_FREE);
        const std::string strDevice = "/dev/loop" + std::to_string(nLoop);
        const CFileDescriptor fdLoop(nLoop < 0 ? -1 : open(strDevice.c_str(), O_RDWR | O_CLOEXEC));
        if (!fdLoop)
            return false;
        loop_config config{};
        config.fd = static_cast<__u32>(fdImage.Get());
        config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
        if (ioctl(fdLoop.Get(), LOOP_CONFIGURE, &config) != 0) {
            if (errno == EBUSY)
                continue;
            return false;
        }
        return mount(strDevice.c_str(), strTarget.c_str(), pszType, 0, nullptr) == 0;
    }
    return false;
}

} // namespace

std::optional<bool> RunWithImageMounted(const std::string& strImage, const char* pszType,
                                        const std::string& strTarget,
                                        const std::function<bool()>& fn) {
    return RunInChild(
        [&] { return MakePrivateMountTable() && MountImage(strImage, pszType, strTarget); }, fn);
}

std::optional<bool>
RunWithBindMounts(const std::vector<std::pair<std::string, std::string>>& arrBinds,
                  const std::function<bool()>& fn) {
    return RunInChild(
        [&arrBinds] {
            if (!MakePrivateMountTable())
                return false;
            for (const auto& [strSource, strTarget] : arrBinds) {
                if (mount(strSource.c_str(), strTarget.c_str(), nullptr, MS_BIND, nullptr) != 0)
                    return false;
            }
            return true;
        },
        fn);
}
