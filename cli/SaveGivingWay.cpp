#include "SaveGivingWay.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr int EXIT_CANCELLED = 130;
// What a person notices; the usual cancel of a save takes microseconds.
constexpr int GIVE_WAY_MS = 250;
constexpr char INTERRUPTED = 'i';
constexpr char SAVED = 's';

// The pipe the handler and the save tell the watching thread through, made for the first save
// and kept until the process ends, so that a handler running on another thread as a save ends
// never writes to a descriptor closed meanwhile.
int g_arrTell[2] = {-1, -1};
volatile std::sig_atomic_t g_bSaving = 0;

// The next byte told, or 0 when nothing came within nTimeout ms (-1: no limit).
char NextTold(int fdRead, int nTimeout) {
    for (;;) {
        pollfd poll{fdRead, POLLIN, 0};
        const int nReady = ::poll(&poll, 1, nTimeout);
        if (nReady < 0 && errno == EINTR)
            continue;
        char ch = 0;
        if (nReady <= 0 || ::read(fdRead, &ch, 1) != 1)
            return 0;
        return ch;
    }
}

} // namespace

void CSaveGivingWay::OnInterrupt() {
    if (g_bSaving) {
        const int nSaved = errno;
        [[maybe_unused]] const ssize_t nTold = ::write(g_arrTell[1], &INTERRUPTED, 1);
        errno = nSaved;
    }
}

int CSaveGivingWay::Run(const std::function<int()>& fnSave, const char* pszPath) {
    if (g_arrTell[0] < 0 && ::pipe2(g_arrTell, O_CLOEXEC) != 0)
        return fnSave();
    sigset_t setInterrupt;
    sigemptyset(&setInterrupt);
    sigaddset(&setInterrupt, SIGINT);
    sigset_t setBefore;
    pthread_sigmask(SIG_BLOCK, &setInterrupt, &setBefore);
    const std::string strPath = pszPath;
    std::thread watcher([&setInterrupt, &strPath] {
        pthread_sigmask(SIG_UNBLOCK, &setInterrupt, nullptr);
        if (NextTold(g_arrTell[0], -1) != INTERRUPTED ||
            NextTold(g_arrTell[0], GIVE_WAY_MS) == SAVED)
            return;
        std::fprintf(stderr, "twinscan-cli: %s: not saved: its drive did not answer in time\n",
                     strPath.c_str());
        _exit(EXIT_CANCELLED);
    });
    g_bSaving = 1;
    const int nResult = fnSave();
    g_bSaving = 0;
    [[maybe_unused]] const ssize_t nTold = ::write(g_arrTell[1], &SAVED, 1);
    watcher.join();
    pthread_sigmask(SIG_SETMASK, &setBefore, nullptr);
    return nResult;
}
