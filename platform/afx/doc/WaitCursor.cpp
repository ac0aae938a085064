// The wait cursor, which the window system shows: the command target and CWaitCursor ask the
// document host for it, as the framework asks its application, so that the document part
// links no window. Without a host there is none.
#include "afx/CmdTarget.h"
#include "afx/DocumentHost.h"

namespace {

void DoWaitCursor(int nCode) {
    if (CDocumentHost* pHost = AfxGetDocumentHost())
        pHost->DoWaitCursor(nCode);
}

} // namespace

void CCmdTarget::BeginWaitCursor() {
    DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor() {
    DoWaitCursor(-1);
}

CWaitCursor::CWaitCursor() {
    DoWaitCursor(1);
}

CWaitCursor::~CWaitCursor() {
    DoWaitCursor(-1);
}
