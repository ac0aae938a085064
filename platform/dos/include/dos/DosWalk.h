// One search's walk of its drives, as the DOS layer keeps it.
//
// A walk of a whole drive reads directories ahead of the program on threads of the layer, has
// the status of some files read on others while it goes on, and remembers where its directories
// lie so that the status of a file it met can be found once it has left the file's directory.
// All of that belongs to one CDosWalk, which the search makes, hands to every CDosDirectoryScan
// of its walk (see DirectoryScan.h) and ends: its end hands over every status still on its way
// and joins every thread it started. The one exception is a thread that a drive keeps in the
// kernel after the walk gave up waiting for it (see CDosWait): it is let go, and ends when the
// drive answers; nothing of it is waited for. Nothing of a walk is shared with another walk or
// with plain directory searches, and a process forked meanwhile holds nothing of it.
//
// TWINSCAN_READERS=N reads with N threads in all, the program's included; 1 turns reading ahead
// off. Only the thread that made the walk calls in.
#pragma once

#include "dos/DosWait.h"

#include <cstddef>
#include <functional>
#include <memory>

struct CDosLaterRequest;

class CDosWalk {
public:
    CDosWalk();
    ~CDosWalk();
    CDosWalk(const CDosWalk&) = delete;
    CDosWalk& operator=(const CDosWalk&) = delete;

    // How the walk waits for a served drive: its handler, and the clock that decides when a
    // wait has lasted long enough to let the user in.
    CDosWait& GetWait();

    // Called with the DOS path of a directory ("C:\DIR") that the walk could not read, its
    // host path ("/srv/data/dir", empty where the system cannot tell it) and the host's error (an
    // errno value): the directory could not be opened (no descriptor left, no permission), its
    // entries could not be examined (a directory the user may list but not search), or reading
    // it failed part way. The walk then finds nothing there, or only what could be read.
    using CUnreadHandler =
        std::function<void(const char* pszDirectory, const char* pszHostPath, int nError)>;
    void SetUnreadDirectoryHandler(CUnreadHandler fnHandler);

    // Finds the status of every request, reading each directory once, once every status asked
    // for with CDosDirectoryScan::ReadStatusLater has been handed over. A file renamed, replaced
    // or gone since its directory was scanned, or in a directory that no longer resolves the
    // way it did, is not found, and neither is one whose directory this walk did not scan (both
    // ENOENT).
    void FindLaterStatus(CDosLaterRequest* arrRequests, std::size_t nCount);

    // The layer's own.
    struct CParts;
    CParts& GetParts() { return *m_pParts; }

private:
    std::unique_ptr<CParts> m_pParts;
};
