// What the readers know of the tree ahead of the walk: the listings whose subdirectories they
// read, and the subdirectories they started. Internal to platform/dos; CReadAhead's pool holds
// them under its mutex, except where a member says otherwise.
#pragma once

#include "Listing.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct CReadRecord;

// A subdirectory started ahead of the walk: being opened and read, or read and waiting.
struct CReadNode {
    CReadRecord* m_pParent = nullptr; // nullptr once the parent's listing went
    std::uint32_t m_nEntry = 0;       // its entry in the parent's listing
    std::string m_strOrder;           // its place, see CReadRecord::AppendPlace
    std::atomic<bool> m_bStop{false}; // read without the mutex while it is read
    bool m_bDone = false;
    bool m_bRejected = false;
    bool m_bRecorded = false; // its listing has a record
    CSoleListing m_pListing;  // read, not yet finished
};

using CCandidates = std::map<std::string, CReadRecord*>;

// A listing whose subdirectories are read ahead, from when it is read until it goes.
struct CReadRecord {
    struct CChild {
        std::uint32_t m_nEntry;
        const char* m_pszHost; // in the listing's names, which never change once read
    };

    static constexpr int TREE_BYTES = 8;
    static constexpr int CHILD_BYTES = 4;

    // A place in the walk's order, compared byte by byte: the tree, then on the way down the
    // place of each directory among its parent's entered subdirectories. A directory comes
    // before what lies below it, and that before its next sibling: the order a depth-first
    // walk enters them.
    static void AppendPlace(std::string& strOrder, std::uint64_t nPlace, int nBytes);

    // The record of a listing no other thread changes yet, placed at strOrder; nullptr when
    // the walk will enter none of its subdirectories (those a search with attribute 0x10
    // returns).
    static std::unique_ptr<CReadRecord> Make(const CDosListing& listing, std::string strOrder);

    // Without the mutex, for node, just started as child nChild: opens and reads it unless it
    // lies on another mount now, as the walk would refuse it; a failed open leaves the node
    // without a listing, for the walk to open it itself and report what it must. The record of
    // what to read below it, if anything. Only the record's descriptor, context and children
    // are used, which do not change.
    std::unique_ptr<CReadRecord> ReadChild(CReadNode& node, std::size_t nChild);

    int m_fdDir = -1;
    std::shared_ptr<const CDriveContext> m_pContext;
    std::string m_strOrder;
    std::vector<CChild> m_arrChildren; // the subdirectories the walk enters, in its order
    std::size_t m_nNext = 0;           // the first child not started
    // Children being read (ReadChild): this record's descriptor, which they open from, and its
    // listing's names must stay until they end.
    unsigned m_nReading = 0;
    std::vector<std::unique_ptr<CReadNode>> m_arrNodes; // started and not taken
    // The listing, when it went while children were read: kept until they end.
    CSoleListing m_pLeft;
    bool m_bCandidate = false;
    CCandidates::iterator m_itCandidate; // its next child's place among the candidates
};
