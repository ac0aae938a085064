#include "RootOpening.h"

#include "dos/DosWait.h"

#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <utility>

namespace {

CRootOpened Open(const std::string& strRoot) {
    CRootOpened opened;
    opened.m_fdRoot = CFileDescriptor(open(strRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (!opened.m_fdRoot)
        opened.m_nError = errno;
    else if (fstat(opened.m_fdRoot.Get(), &st) == 0)
        opened.m_nModified = st.st_mtime;
    return opened;
}

} // namespace

// Shared with the thread that opens a served root, which may outlive the table's wait.
struct CRootOpening::CState {
    std::mutex m_mutex;
    std::condition_variable m_cvDone;
    bool m_bDone = false;
    bool m_bTaken = false;
    CRootOpened m_opened;
};

CRootOpening::CRootOpening(const std::string& strRoot, bool bServed)
    : m_pState(std::make_shared<CState>()) {
    CState& state = *m_pState;
    if (bServed) {
        try {
            std::thread([pState = m_pState, strRoot] {
                CRootOpened opened = Open(strRoot);
                const std::lock_guard lock(pState->m_mutex);
                pState->m_opened = std::move(opened);
                pState->m_bDone = true;
                pState->m_cvDone.notify_one();
            }).detach();
            std::unique_lock lock(state.m_mutex);
            state.m_cvDone.wait_for(lock, CDosWait::NOTICED, [&state] { return state.m_bDone; });
            return;
        } catch (const std::system_error&) {
            // No thread to be had: opened here.
        }
    }
    state.m_opened = Open(strRoot);
    state.m_bDone = true;
}

CRootOpening::~CRootOpening() = default;
CRootOpening::CRootOpening(CRootOpening&&) noexcept = default;
CRootOpening& CRootOpening::operator=(CRootOpening&&) noexcept = default;

bool CRootOpening::Take(CRootOpened& opened) {
    if (!m_pState)
        return false;
    const std::lock_guard lock(m_pState->m_mutex);
    if (!m_pState->m_bDone || m_pState->m_bTaken)
        return false;
    m_pState->m_bTaken = true;
    opened = std::move(m_pState->m_opened);
    return true;
}
