#include "view/TwinlyView.h"

#include "doc/TwinlyDoc.h"
#include "engine/DirectoryWalk.h"
#include "search/StatusBarProgress.h"

#include <utility>

BOOL CTwinlyView::ScanDirectory(CString strPattern, CTwinlyDoc* pDoc, CStatusBar* pStatusBar) {
    CStatusBarProgress progress(pStatusBar);
    return CDirectoryWalk::Scan(std::move(strPattern), pDoc, &progress);
}
