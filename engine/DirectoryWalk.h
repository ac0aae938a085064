// The walk of one directory tree, depth first, that files every file it meets with the search's
// target: the body of the view's ScanDirectory, which the command-line companion runs too.
#pragma once

#include "core/String.h"
#include "core/Types.h"

class CDosWalk;
class CSearchProgress;
class CSearchTarget;

class CDirectoryWalk {
public:
    // Walks the directory of strPattern ("c:\dos\*.*") and everything below it. 1 when the walk
    // ran to its end (also when the directory cannot be searched), 0 when it stopped because the
    // target's search was cancelled.
    // The walk is the target's (CSearchTarget::GetWalk). While a served drive keeps it waiting
    // long enough for a person to notice (a server slow to answer, or stopped), it lets
    // messages through as it does between directories, and a cancel ends it there.
    static BOOL Scan(CString strPattern, CSearchTarget* pTarget, CSearchProgress* pProgress);

private:
    static BOOL ScanLevel(CString strPattern, CSearchTarget* pTarget, CSearchProgress* pProgress,
                          CDosWalk& walk);
};
