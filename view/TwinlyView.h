// The list view: it draws the duplicate list and runs the program's own commands.
#pragma once

#include "core/String.h"

class CStatusBar;
class CTwinlyDoc;

class CTwinlyView {
public:
    // Walks one directory tree depth first from a pattern such as c:\dos\*.*, handing every
    // file to the document and showing progress in pane 0. Lets one pending message through on
    // entering and on leaving each directory, and stops when the document's searching flag
    // is cleared. TRUE when the walk ran to its end, FALSE when it was cancelled.
    static BOOL ScanDirectory(CString strPattern, CTwinlyDoc* pDoc, CStatusBar* pStatusBar);
};
