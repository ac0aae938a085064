// Files' status read on threads of the layer while the walk goes on, so that the program's
// thread never waits for the file system on a file whose name it has met before. Internal to
// platform/dos; only the program's thread calls in.
//
// Requests go to a reader some dozens at a time, each directory's with a descriptor of their own
// for it, so that the walk may leave the directory and let it go before they are read. At most a
// few batches wait at a time: when readers fall behind, the program's thread reads a batch
// itself. The readers start with the first batch and end in WaitAll, or with their walk.
#pragma once

#include "Listing.h"
#include "dos/DirectoryScan.h"

#include <cstdint>
#include <memory>

class CReadAhead;

class CStatusReaders {
public:
    // As many readers as readAhead has, but for the program's thread.
    explicit CStatusReaders(const CReadAhead& readAhead);
    ~CStatusReaders();
    CStatusReaders(const CStatusReaders&) = delete;
    CStatusReaders& operator=(const CStatusReaders&) = delete;

    // Has the status of entry nEntry of listing read as CDosDirectoryScan::ReadStatus reads it
    // for a search with nSearchAttrib, and handed to pfnDone, on the reader that reads it. False
    // when no reader can take it (reading ahead is off, or no descriptor is left): the caller
    // reads it now.
    bool Request(const CDosListing& listing, std::uint32_t nEntry, unsigned nSearchAttrib,
                 CDosStatusDone pfnDone, void* pOwner, void* pItem);
    // The listing goes: another may come at its address.
    void Forget(const CDosListing& listing);
    // Returns once every request has been handed over; the readers end.
    void WaitAll();

private:
    class CPool;
    std::unique_ptr<CPool> m_pPool;
};
