// The walk of one directory tree, depth first, that files every file it meets in the document's
// name index: the body of the view's ScanDirectory, which the command-line companion runs too.
#pragma once

#include "core/String.h"
#include "core/Types.h"

class CSearchProgress;
class CTwinlyDoc;

class CDirectoryWalk {
public:
    // Walks the directory of strPattern ("c:\dos\*.*") and everything below it. 1 when the walk
    // ran to its end (also when the directory cannot be searched), 0 when it stopped because
    // the document's m_bSearching was cleared.
    static BOOL Scan(CString strPattern, CTwinlyDoc* pDoc, CSearchProgress* pProgress);
};
