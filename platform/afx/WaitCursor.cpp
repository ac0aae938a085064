// Apart from the rest of CCmdTarget: the wait cursor is the only part of it that needs the
// window system, and a program that uses command targets without a window (the command-line
// companion's document) must not link it.
#include "afx/CmdTarget.h"

#include "win/Cursor.h"

void CCmdTarget::BeginWaitCursor() {
    BeginWaitCursorShape();
}

void CCmdTarget::EndWaitCursor() {
    EndWaitCursorShape();
}

CWaitCursor::CWaitCursor() {
    BeginWaitCursorShape();
}

CWaitCursor::~CWaitCursor() {
    EndWaitCursorShape();
}
