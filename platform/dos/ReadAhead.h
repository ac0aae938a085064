// Reading ahead of a walk: while the program's thread works through a directory, a few
// threads of the layer read (getdents and statx) the directories it will enter next, so that
// find first finds them read. Internal to platform/dos.
//
// What it promises: a listing taken from here is the one the program's own thread would have
// read at that moment, finished on the program's thread in the order the walk asks for them
// (short names depend on that order), so the walk sees the same entries in
// the same order with reading ahead on or off. The readers go through the tree in the walk's
// own order: each listing a reader reads tells it the subdirectories to read next, so they
// keep ahead of the walk through whole subtrees of small directories. They open a directory
// only from its parent's descriptor while that parent's listing is alive, with the same checks
// as the walk (no link followed, no other mount entered). Memory is bounded: at most MAX_AHEAD
// directories (and an eighth of the descriptors the process may open) are being read or read
// and waiting, each holding one descriptor, and none is begun while those read hold
// MAX_ENTRIES_AHEAD entries. When the listing of a parent goes (the walk left it, or was
// cancelled), the reading of everything below it stops at once and what was read is dropped;
// a reader still at a directory below it ends at its next look, and the walk waits for that
// before the parent's directory closes. A listing the walk releases closes its directory at
// once; a reader frees its memory.
//
// The readers are the walk's (one CReadAhead a CDosWalk): they start when it first submits a
// listing whose subdirectories it will enter, and are joined when it has released the last
// listing it recorded (the end of a drive's walk, or its cancellation, which looks the same
// from here). No thread outlives the walk, but where the walk gave up waiting for a served
// drive (see CDosWait): the readers still waiting for it then keep what they read from, and
// end when they are answered. A wait for the readers of a local drive is never given up.
// How many read is CReadAheadBudget's. Only the program's thread calls in here.
#pragma once

#include "Listing.h"
#include "dos/DosWait.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CReadAhead {
public:
    static constexpr std::size_t MAX_ENTRIES_AHEAD = std::size_t{1} << 13;

    // Waits for the readers through wait.
    explicit CReadAhead(CDosWait& wait);
    ~CReadAhead();
    CReadAhead(const CReadAhead&) = delete;
    CReadAhead& operator=(const CReadAhead&) = delete;

    // Has the subdirectories that a search for directories enters (neither hidden nor system)
    // read ahead for a listing the program has just read itself; the latest comes first.
    void Submit(const CDosListing& listing);
    // How many threads read, the program's included.
    unsigned GetReaders() const;
    // The finished listing of the subdirectory that entry nEntry of parent names, under the
    // DOS path strKey, when the readers know it, else none (the caller reads it itself).
    // Waits while a reader is at it. bRejected is set when the directory turned out not to be
    // one to enter (another mount now covers it).
    CListingRef Take(const CDosListing& parent, std::uint32_t nEntry, const std::string& strKey,
                     bool& bRejected);
    // The last reference to pListing went: nothing below it is read any further, its directory
    // closes, and it is freed, by a reader where one is at hand.
    void Dispose(CSoleListing pListing);

private:
    class CPool;

    CDosWait& m_wait;
    std::shared_ptr<CPool> m_pPool;
};
