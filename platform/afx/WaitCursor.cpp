// The wait cursor, which the window system shows: the command target and CWaitCursor ask the
// application for it, as the framework does, so that a program that uses documents without an
// application object (the command-line companion) links no window. Without one there is none.
#include "afx/CmdTarget.h"
#include "afx/WinApp.h"

namespace {

void DoWaitCursor(int nCode) {
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(nCode);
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
