// The part of a search that the window and the command-line companion share: walking every
// drive of the document's drive list, and reporting the outcome on the status line.
#pragma once

#include "core/Types.h"

class CSearchProgress;
class CTwinlyDoc;

class CDriveSearch {
public:
    // Walks the drives of the document's list in turn until one walk is cancelled. The list is
    // read afresh after every drive, from the same position: Drives may replace it meanwhile.
    // TRUE when every walk ran to its end.
    static BOOL WalkDrives(CTwinlyDoc* pDoc, CSearchProgress* pProgress);
    // A completed search builds the duplicate list and shows the counts; a cancelled one shows
    // "Scan terminated early" and builds nothing.
    static void ReportOutcome(BOOL bCompleted, CTwinlyDoc* pDoc, CSearchProgress* pProgress);
};
