#include "ProcessWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace {

struct CDisplayCloser {
    void operator()(Display* pDisplay) const { XCloseDisplay(pDisplay); }
};

struct CXFree {
    void operator()(void* p) const { XFree(p); }
};

// The process a window says it belongs to (_NET_WM_PID, which Qt and most toolkits set on their
// top-level windows), or -1.
std::int64_t WindowPid(Display* pDisplay, Window window, Atom atomPid) {
    Atom atomType = None;
    int nFormat = 0;
    unsigned long nItems = 0;
    unsigned long nAfter = 0;
    unsigned char* pData = nullptr;
    if (XGetWindowProperty(pDisplay, window, atomPid, 0, 1, False, XA_CARDINAL, &atomType, &nFormat,
                           &nItems, &nAfter, &pData) != Success)
        return -1;
    const std::unique_ptr<unsigned char, CXFree> pOwned(pData);
    if (atomType != XA_CARDINAL || nFormat != 32 || nItems != 1 || !pData)
        return -1;
    // Xlib hands a 32-bit property as longs.
    return static_cast<std::int64_t>(*reinterpret_cast<const unsigned long*>(pData));
}

bool TakesDeleteRequests(Display* pDisplay, Window window, Atom atomDelete) {
    Atom* pProtocols = nullptr;
    int nProtocols = 0;
    if (!XGetWMProtocols(pDisplay, window, &pProtocols, &nProtocols))
        return false;
    const std::unique_ptr<Atom, CXFree> pOwned(pProtocols);
    for (int i = 0; i < nProtocols; ++i) {
        if (pProtocols[i] == atomDelete)
            return true;
    }
    return false;
}

bool IsShown(Display* pDisplay, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(pDisplay, window, &attributes) &&
           attributes.map_state == IsViewable;
}

void SendDeleteRequest(Display* pDisplay, Window window, Atom atomProtocols, Atom atomDelete) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atomProtocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(atomDelete);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(pDisplay, window, False, NoEventMask, &event);
}

// A window manager puts each client's window inside a frame of its own, so the clients are looked
// for at every depth, but not inside one found.
int AskBelow(Display* pDisplay, Window parent, std::int64_t nPid, Atom atomPid, Atom atomProtocols,
             Atom atomDelete) {
    Window root = None;
    Window parentOfParent = None;
    Window* pChildren = nullptr;
    unsigned int nChildren = 0;
    if (!XQueryTree(pDisplay, parent, &root, &parentOfParent, &pChildren, &nChildren))
        return 0;
    const std::unique_ptr<Window, CXFree> pOwned(pChildren);
    int nAsked = 0;
    for (unsigned int i = 0; i < nChildren; ++i) {
        const Window window = pChildren[i];
        if (WindowPid(pDisplay, window, atomPid) != nPid) {
            nAsked += AskBelow(pDisplay, window, nPid, atomPid, atomProtocols, atomDelete);
            continue;
        }
        if (IsShown(pDisplay, window) && TakesDeleteRequests(pDisplay, window, atomDelete)) {
            SendDeleteRequest(pDisplay, window, atomProtocols, atomDelete);
            ++nAsked;
        }
    }
    return nAsked;
}

} // namespace

bool AskProcessWindowsToClose(std::int64_t nPid) {
    const std::unique_ptr<Display, CDisplayCloser> pDisplay(XOpenDisplay(nullptr));
    if (!pDisplay)
        return false;
    Display* pX = pDisplay.get();
    const Atom atomPid = XInternAtom(pX, "_NET_WM_PID", True);
    if (atomPid == None)
        return false;
    const Atom atomProtocols = XInternAtom(pX, "WM_PROTOCOLS", False);
    const Atom atomDelete = XInternAtom(pX, "WM_DELETE_WINDOW", False);
    const int nAsked =
        AskBelow(pX, DefaultRootWindow(pX), nPid, atomPid, atomProtocols, atomDelete);
    XFlush(pX);
    return nAsked > 0;
}
