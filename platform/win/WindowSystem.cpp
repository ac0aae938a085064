#include "win/WindowSystem.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace {

// The colours of the original desktop: light gray faces, white fields, black text.
QPalette ClassicPalette() {
    QPalette palette(QColor(0, 0, 0), QColor(192, 192, 192), QColor(255, 255, 255),
                     QColor(128, 128, 128), QColor(160, 160, 160), QColor(0, 0, 0),
                     QColor(255, 255, 255));
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    return palette;
}

} // namespace

int RunWindowSystem(int& argc, char** argv, int (*pfnMain)()) {
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(ClassicPalette());
    return pfnMain();
}
