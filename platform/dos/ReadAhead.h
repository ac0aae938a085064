// Reading ahead of a walk: while the program's thread works through a directory, a few
// threads of the layer read (getdents and statx) the subdirectories it will enter next, so
// that find first finds them read. Internal to platform/dos.
//
// What it promises: a listing taken from here is the one the program's own thread would have
// read at that moment, finished on the program's thread in the order the walk asks for them
// (short names and volume numbers depend on that order), so the walk sees the same entries in
// the same order with reading ahead on or off. Memory is bounded: at most MAX_AHEAD
// directories are queued, being read or read and waiting, each holding one descriptor. When
// the listing of a parent goes (the walk left it, or was cancelled), the reading of its
// subdirectories stops at once and what was read is dropped.
//
// TWINSCAN_READERS=N reads with N threads in all, the program's included; 1 turns reading
// ahead off. Without it, one thread per core up to DEFAULT_READERS. Only the program's thread
// calls in here.
#pragma once

#include <string>

class CDosListing;

class CReadAhead {
public:
    static constexpr unsigned DEFAULT_READERS = 3;
    static constexpr unsigned MAX_AHEAD = 64;

    // Queues the subdirectories of a listing the program has just taken for a walk: those a
    // search for directories enters (neither hidden nor system), first ones first.
    static void Submit(const CDosListing& parent);
    // The finished listing of strKey, a subdirectory of parent, when one was read ahead, else
    // nullptr (the caller reads it itself). Waits while a reader is at it. bRejected is set when
    // the directory turned out not to be one to enter (another mount now covers it).
    static CDosListing* Take(const CDosListing& parent, const std::string& strKey, bool& bRejected);
    // parent's listing is going: its subdirectories are not read any further.
    static void Forget(const CDosListing* pParent);
};
