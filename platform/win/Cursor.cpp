#include "win/Cursor.h"

#include "WindowHost.h"

#include <QApplication>
#include <QCursor>

void BeginWaitCursorShape() {
    if (HostHasGui())
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void EndWaitCursorShape() {
    if (HostHasGui())
        QApplication::restoreOverrideCursor();
}
