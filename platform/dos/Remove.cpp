#include "dos/Remove.h"

#include "AsidePlace.h"
#include "HeldFile.h"
#include "ListedFile.h"
#include "RemoveSteps.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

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

} // namespace

void DosSetRemoveStepHandler(std::function<void(ERemoveStep, int, const char*)> fn) {
    StepHandler() = std::move(fn);
}

int DosRemove(const char* pszPath, const CDosFileId& fileId, std::string* pstrLeftAt) {
    CListedFile file;
    CDosWait wait;
    if (!file.Find(pszPath, fileId, wait) || (file.GetAttrib() & NOT_REMOVABLE) != 0)
        return -1;
    const int fdDir = file.GetDirectoryFd();
    const char* pszName = file.GetHostName();
    CHeldFile held(file.GetContext());
    BYTE nAttrib = 0;
    if (!held.HoldListed(fdDir, pszName, fileId, nAttrib) || (nAttrib & NOT_REMOVABLE) != 0)
        return -1;
    TakeStep(ERemoveStep::Checked, fdDir, pszName);
    const CAsidePlace aside(fdDir, pszName);
    if (!MoveAside(fdDir, pszName, aside))
        return -1;
    TakeStep(ERemoveStep::MovedAside, aside.GetFd(), aside.GetName());
    if (held.IsAt(aside.GetFd(), aside.GetName()) &&
        unlinkat(aside.GetFd(), aside.GetName(), 0) == 0)
        return 0;
    if (!PutBack(aside, fdDir, pszName) && pstrLeftAt) {
        const std::string strListed = file.GetHostPath();
        *pstrLeftAt = strListed.substr(0, strListed.rfind('/') + 1) + aside.GetRelativePath();
    }
    return -1;
}
