#include "dos/Remove.h"

#include "AsidePlace.h"
#include "HeldFile.h"
#include "ListedFile.h"
#include "RemoveSteps.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr unsigned NOT_REMOVABLE = _A_RDONLY | _A_SYSTEM | _A_VOLID | _A_SUBDIR;

std::function<void(ERemoveStep, int, const char*)>& StepHandler() {
    static std::function<void(ERemoveStep, int, const char*)> s_fnHandler;
    return s_fnHandler;
}

void TakeStep(ERemoveStep nStep, int fdDir, const char* pszName) {
    if (StepHandler())
        StepHandler()(nStep, fdDir, pszName);
}

// Where a file system cannot rename without replacing (renameat2's RENAME_NOREPLACE: sshfs,
// NFS), the aside place is still one nothing can be at: a directory just made that only this
// user may write, or a name no one can guess.
bool MoveAside(int fdDir, const char* pszName, const CAsidePlace& aside) {
    if (renameat2(fdDir, pszName, aside.GetFd(), aside.GetName(), RENAME_NOREPLACE) == 0)
        return true;
    return errno == EINVAL && renameat(fdDir, pszName, aside.GetFd(), aside.GetName()) == 0;
}

// Under its name again, unless another file has taken that name meanwhile: without
// RENAME_NOREPLACE, a second link made where none may be and the aside one removed.
bool PutBack(const CAsidePlace& aside, int fdDir, const char* pszName) {
    if (renameat2(aside.GetFd(), aside.GetName(), fdDir, pszName, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL || linkat(aside.GetFd(), aside.GetName(), fdDir, pszName, 0) != 0)
        return false;
    unlinkat(aside.GetFd(), aside.GetName(), 0);
    return true;
}

// Files a removal given up on left in their aside place: "c:\dir\file.txt" and where, beside it.
std::mutex& LeftAsideMutex() {
    static std::mutex s_mutex;
    return s_mutex;
}
std::vector<std::string>& LeftAside() {
    static std::vector<std::string> s_arrLeft;
    return s_arrLeft;
}

// The steps once the file has been found: on its directory's descriptor alone, so that on a
// served drive they run on a thread of the layer and may go on after the caller stopped waiting
// for them. A removal stopped before its file moved does nothing more; one stopped with its file
// aside puts it back, and where it cannot, it is said by DosTakeLeftAside.
struct CRemoval {
    std::shared_ptr<const CDriveContext> m_pContext;
    CFileDescriptor m_fdDirOwn; // the directory's, where the steps run aside
    int m_fdDir = -1;
    std::string m_strName;
    std::string m_strPath; // the DOS path, to say where a file was left
    CDosFileId m_fileId;
    std::atomic<bool> m_bStopped{false};
    int m_nResult = -1;
    std::string m_strLeftRelative; // where the file stays, from its directory

    void Run() {
        CHeldFile held(*m_pContext);
        BYTE nAttrib = 0;
        const char* pszName = m_strName.c_str();
        if (!held.HoldListed(m_fdDir, pszName, m_fileId, nAttrib) || (nAttrib & NOT_REMOVABLE) != 0)
            return;
        TakeStep(ERemoveStep::Checked, m_fdDir, pszName);
        if (m_bStopped)
            return;
        const CAsidePlace aside(m_fdDir, pszName);
        if (!MoveAside(m_fdDir, pszName, aside))
            return;
        TakeStep(ERemoveStep::MovedAside, aside.GetFd(), aside.GetName());
        if (!m_bStopped && held.IsAt(aside.GetFd(), aside.GetName()) &&
            unlinkat(aside.GetFd(), aside.GetName(), 0) == 0) {
            m_nResult = 0;
            return;
        }
        if (PutBack(aside, m_fdDir, pszName))
            return;
        m_strLeftRelative = aside.GetRelativePath();
        if (m_bStopped) {
            const std::lock_guard lock(LeftAsideMutex());
            LeftAside().push_back(m_strPath + " is now at " + m_strLeftRelative + " beside it");
        }
    }
};

} // namespace

void DosSetRemoveStepHandler(std::function<void(ERemoveStep, int, const char*)> fn) {
    StepHandler() = std::move(fn);
}

int DosRemove(const char* pszPath, const CDosFileId& fileId, std::string* pstrLeftAt,
              CDosWait* pWait) {
    CDosWait plainWait;
    CDosWait& wait = pWait ? *pWait : plainWait;
    CListedFile file;
    if (!file.Find(pszPath, fileId, wait))
        return wait.HasGivenUp() ? DOS_REMOVE_NOT_ANSWERING : -1;
    if ((file.GetAttrib() & NOT_REMOVABLE) != 0)
        return -1;
    auto pRemoval = std::make_shared<CRemoval>();
    pRemoval->m_pContext = file.GetSharedContext();
    pRemoval->m_strName = file.GetHostName();
    pRemoval->m_fileId = fileId;
    pRemoval->m_strPath = pszPath;
    pRemoval->m_fdDir = file.GetDirectoryFd();
    if (pRemoval->m_pContext->IsServed())
        pRemoval->m_fdDirOwn = wait.CopyForAside(pRemoval->m_fdDir);
    if (!pRemoval->m_fdDirOwn) {
        pRemoval->Run();
    } else {
        pRemoval->m_fdDir = pRemoval->m_fdDirOwn.Get();
        if (!wait.RunAside([pRemoval] { pRemoval->Run(); })) {
            pRemoval->m_bStopped = true;
            return DOS_REMOVE_NOT_ANSWERING;
        }
    }
    if (pRemoval->m_nResult == 0)
        return 0;
    if (!pRemoval->m_strLeftRelative.empty() && pstrLeftAt) {
        const std::string strListed = file.GetHostPath();
        *pstrLeftAt = strListed.substr(0, strListed.rfind('/') + 1) + pRemoval->m_strLeftRelative;
    }
    return -1;
}

void DosTakeLeftAside(std::vector<std::string>& arrLeft) {
    const std::lock_guard lock(LeftAsideMutex());
    arrLeft.insert(arrLeft.end(), LeftAside().begin(), LeftAside().end());
    LeftAside().clear();
}
