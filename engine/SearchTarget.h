// What a search fills and asks as it runs: the document, as the walk and the drive search see
// it, so that the engine knows nothing of documents and windows.
#pragma once

#include "core/String.h"
#include "core/Types.h"

struct CFoundFile;

class CSearchTarget {
public:
    virtual ~CSearchTarget() = default;

    // Files one file the walk found in the directory strDir ("c:\dos\").
    virtual void AddFile(const CFoundFile& file, const CString& strDir) = 0;
    // The flag that is FALSE once the search has been cancelled: the walk stops at its next look.
    const BOOL& SearchingFlag() const { return *m_pbSearching; }
    // Builds the sorted list of the names found twice or more, after a walk that ran to its end.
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
