// Waiting for a drive without keeping the program from its user. Internal to platform/dos.
//
// A network drive's server may answer slowly, or stop answering in the middle of a search.
// While a wait handler is set (DosSetWaitHandler), the thread that set it never waits for a
// drive in one piece: it waits in slices and calls the handler between them, and once the
// handler gives up, every wait of that thread gives up at once until a handler is set again.
// What it waited for is left to finish, or to hang, on a thread of the layer.
#pragma once

#include "core/FileDescriptor.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class CDriveWait {
public:
    static constexpr std::chrono::milliseconds SLICE{10};

    // Waits on cv, under lock, until isDone(); false when the handler gave up first (isDone()
    // is still false then). Other threads, and the program's without a handler, simply wait.
    template <class TPredicate>
    static bool Until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                      TPredicate isDone);

    // Runs fnJob on a thread of the layer while this one waits as Until does; false when the
    // wait was given up: fnJob then runs on, and must own everything it uses. Without a
    // handler it runs here.
    static bool RunAside(std::function<void()> fnJob);
    // A descriptor of fd's own for a job that runs aside: one given up on may still use it after
    // fd has closed, or after its number went to another file. None where this thread is not
    // watched (the job runs here then) or no descriptor is left.
    static CFileDescriptor CopyForAside(int fd);

    // Whether this thread has a handler that still lets it wait.
    static bool IsWatched();
    // Whether the handler of this thread has given up.
    static bool HasGivenUp();

private:
    // Lets the handler in between two slices; false when it gives up.
    static bool AskHandler();
};

template <class TPredicate>
bool CDriveWait::Until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                       TPredicate isDone) {
    if (!IsWatched()) {
        if (HasGivenUp())
            return isDone();
        cv.wait(lock, isDone);
        return true;
    }
    while (!cv.wait_for(lock, SLICE, isDone)) {
        lock.unlock();
        const bool bGoOn = AskHandler();
        lock.lock();
        if (!bGoOn)
            return isDone();
    }
    return true;
}
