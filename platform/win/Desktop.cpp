#include "win/Desktop.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::unique_ptr<QApplication> g_pApplication;
// Qt keeps the argument vector it was given for the life of its application object.
std::string g_strProgram;
int g_nArgs = 1;
char* g_arrArgs[] = {nullptr, nullptr};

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

BOOL OpenDesktop(LPCSTR lpszProgram) {
    if (!DisplayReachable()) {
        const char* pszDisplay = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "%s: no display could be opened (DISPLAY=%s); to start it on a virtual "
                     "display, run: xvfb-run -a %s\n",
                     lpszProgram, pszDisplay && *pszDisplay ? pszDisplay : "not set", lpszProgram);
        return FALSE;
    }
    g_strProgram = lpszProgram;
    g_arrArgs[0] = g_strProgram.data();
    g_nArgs = 1;
    g_pApplication = std::make_unique<QApplication>(g_nArgs, g_arrArgs);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(ClassicPalette());
    return TRUE;
}

void CloseDesktop() {
    g_pApplication.reset();
}
