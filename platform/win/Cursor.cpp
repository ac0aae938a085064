/*
 * Pushes wait and resource cursors onto Qt's override stack, so a Begin call needs a matching
 * EndCursorShape; without a GUI nothing happens.
 */
#include "win/Cursor.h"

#include "QtImage.h"
#include "WindowHost.h"

#include <QApplication>
#include <QCursor>

void BeginWaitCursorShape() {
    if (HostHasGui())
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void BeginCursorShape(UINT nIDCursor) {
    if (!HostHasGui())
        return;
    const QPixmap pixmap = LoadImagePixmap(IMAGE_CURSOR, nIDCursor);
    // An arrow stands in for a missing resource, so EndCursorShape still has an entry to pop.
    QApplication::setOverrideCursor(pixmap.isNull() ? QCursor(Qt::ArrowCursor)
                                                    : QCursor(pixmap, 0, 0));
}

void EndCursorShape() {
    if (HostHasGui())
        QApplication::restoreOverrideCursor();
}
