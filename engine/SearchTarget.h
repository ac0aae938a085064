// What a search fills and asks as it runs: the document, as the walk and the drive search see
// it, so that the engine knows nothing of documents and windows.
#pragma once

#include "core/String.h"
#include "core/Types.h"

class CDosWalk;
struct CFoundFile;

class CSearchTarget {
public:
    virtual ~CSearchTarget() = default;

    // Files one file the walk found in the directory strDir ("c:\dos\").
    virtual void AddFile(const CFoundFile& file, const CString& strDir) = 0;
    // The flag that is FALSE once the search has been cancelled: the walk stops at its next look.
    const BOOL& SearchingFlag() const { return *m_pbSearching; }
    // The DOS layer's walk of the search, which lasts from the first file filed until the list
    // is built or EndWalk.
    virtual CDosWalk& GetWalk() = 0;
    // A search that builds no list ends its walk.
    virtual void EndWalk() = 0;
    // Builds the sorted list of the names found twice or more, after a walk that ran to its end,
    // and ends the walk.
    virtual void BuildDuplicateList() = 0;
    // The names found, each once, and the entries of the list built.
    virtual int GetNameCount() const = 0;
    virtual int GetListedCount() const = 0;

protected:
    // bSearching is the flag a cancel clears; the walk reads it after every entry.
    explicit CSearchTarget(const BOOL& bSearching) : m_pbSearching(&bSearching) {}

private:
    const BOOL* m_pbSearching;
};
