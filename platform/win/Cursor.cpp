#include "win/Cursor.h"

#include <QApplication>
#include <QCursor>

namespace {

bool HasGui() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

void BeginWaitCursorShape() {
    if (HasGui())
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void EndWaitCursorShape() {
    if (HasGui())
        QApplication::restoreOverrideCursor();
}
