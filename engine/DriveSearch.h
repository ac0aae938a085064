// The part of a search that the window and the command-line companion share: walking every
// drive of the drive list, and reporting the outcome on the status line.
#pragma once

#include "core/String.h"
#include "core/Types.h"

#include <functional>

class CSearchProgress;
class CSearchTarget;

class CDriveSearch {
public:
    // Walks the drives of strDrives (one letter and a newline per drive) in turn, each with
    // scanRoot on its root pattern ("c:\*.*"), until one walk is cancelled (scanRoot gives 0).
    // The list is read afresh after every drive, from the same position: Drives may replace it
    // meanwhile. TRUE when every walk ran to its end.
    static BOOL WalkDrives(const CString& strDrives,
                           const std::function<BOOL(const CString& strPattern)>& scanRoot);
    // A completed search builds the duplicate list and shows the counts; a cancelled one shows
    // "Scan terminated early" and builds nothing.
    static void ReportOutcome(BOOL bCompleted, CSearchTarget* pTarget, CSearchProgress* pProgress);
};
