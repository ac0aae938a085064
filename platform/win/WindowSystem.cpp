#include "win/WindowSystem.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

// Qt ends the process with an abort when its display platform cannot connect, so the X
// display Qt would use is tried first. Other platforms named in QT_QPA_PLATFORM (offscreen,
// a VNC server ...) are left to Qt.
bool DisplayReachable() {
    const char* pszPlatform = std::getenv("QT_QPA_PLATFORM");
    const std::string strPlatform(pszPlatform ? pszPlatform : "");
    if (!strPlatform.empty() && strPlatform.compare(0, 3, "xcb") != 0)
        return true;
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay)
        return false;
    XCloseDisplay(pDisplay);
    return true;
}

} // namespace

int RunWindowSystem(int& argc, char** argv, int (*pfnMain)()) {
    const char* pszProgram = argc > 0 ? argv[0] : "twinscan";
    if (!DisplayReachable()) {
        const char* pszDisplay = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "%s: no display could be opened (DISPLAY=%s); to start it on a virtual "
                     "display (package xvfb), run: xvfb-run -a %s\n",
                     pszProgram, pszDisplay && *pszDisplay ? pszDisplay : "not set", pszProgram);
        return 1;
    }
    int nQtArgs = 1;
    std::string strProgram(pszProgram);
    char* arrQtArgs[] = {strProgram.data(), nullptr};
    QApplication application(nQtArgs, arrQtArgs);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(ClassicPalette());
    return pfnMain();
}
