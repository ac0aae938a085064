/*
 * Provides mouse capture on top of Qt, conversion between screen and client points, and hit
 * testing. The event filter object is itself the capture state: SetCapture replaces it,
 * ReleaseCapture destroys it and GetCapture reads it. While it is installed, a left press over one
 * of the program's windows is swallowed and posted to the capturing window instead.
 */
#include "win/Capture.h"

#include "QtWindow.h"
#include "WindowHost.h"
#include "win/MessageQueue.h"
#include "win/Window.h"
#include "win/WindowDisplay.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>

#include <memory>

namespace {

// Climbs from the widget to its nearest enclosing client area or window, so a press on a nested
// child still finds its owner.
HWND WindowOfWidget(const QWidget* pWidget) {
    for (; pWidget; pWidget = pWidget->parentWidget()) {
        if (const auto* pClient = dynamic_cast<const CQtClientArea*>(pWidget))
            return pClient->GetWindow();
        if (const auto* pWindow = dynamic_cast<const CQtWindow*>(pWidget))
            return pWindow->GetWindow();
    }
    return nullptr;
}

bool IsInMenu(const QWidget* pWidget) {
    for (; pWidget; pWidget = pWidget->parentWidget()) {
        if (qobject_cast<const QMenu*>(pWidget) || qobject_cast<const QMenuBar*>(pWidget))
            return true;
    }
    return false;
}

QPoint ToQPoint(POINT pt) {
    return {static_cast<int>(pt.x), static_cast<int>(pt.y)};
}

// Watches every mouse press of the application while a window holds the capture.
class CCaptureFilter : public QObject {
public:
    explicit CCaptureFilter(HWND hWnd) : m_hWnd(hWnd) {}

    HWND GetWindow() const { return m_hWnd; }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        const QEvent::Type type = pEvent->type();
        // The release that follows a swallowed press is swallowed too, or the widget under the
        // mouse would get a release without its press.
        if (type == QEvent::MouseButtonRelease && m_bDropRelease) {
            m_bDropRelease = false;
            return true;
        }
        // Qt sends a double click in place of the second press, so it has to count as one.
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
            return false;
        const auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        const auto* pWidget = qobject_cast<QWidget*>(pObject);
        // Menus are tested apart because a menu bar lies inside a window and would otherwise count
        // as part of it; presses there must still open menus.
        if (pMouse->button() != Qt::LeftButton || !pWidget || IsInMenu(pWidget) ||
            !WindowOfWidget(pWidget))
            return false;
        const QPoint ptGlobal = pMouse->globalPosition().toPoint();
        POINT pt{ptGlobal.x(), ptGlobal.y()};
        ScreenToClient(m_hWnd, &pt);
        // The point may lie outside the client area: with its origin at (300, 200), a press at
        // (250, 260) becomes (-50, 60), so the receiver must read both words as signed. Posting
        // lets this filter return before a handler can release the capture and destroy it.
        PostMessage(m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(pt.x, pt.y));
        m_bDropRelease = true;
        return true;
    }

private:
    HWND m_hWnd;
    bool m_bDropRelease = false;
};

std::unique_ptr<CCaptureFilter>& Capture() {
    static std::unique_ptr<CCaptureFilter> pFilter;
    return pFilter;
}

} // namespace

HWND SetCapture(HWND hWnd) {
    const HWND hWndOld = GetCapture();
    // Destroying the filter also takes it off the application, as Qt does for any QObject. The old
    // holder has to be read before this.
    Capture().reset();
    // A null or dead window therefore just ends the capture.
    if (!IsWindow(hWnd))
        return hWndOld;
    Capture() = std::make_unique<CCaptureFilter>(hWnd);
    if (HostHasGui())
        qApp->installEventFilter(Capture().get());
    return hWndOld;
}

BOOL ReleaseCapture() {
    Capture().reset();
    return TRUE;
}

HWND GetCapture() {
    // A holder that was destroyed without releasing the capture reads as none.
    return Capture() && IsWindow(Capture()->GetWindow()) ? Capture()->GetWindow() : nullptr;
}

BOOL ClientToScreen(HWND hWnd, POINT* lpPoint) {
    const QWidget* pClient = HostClientWidget(hWnd);
    if (!pClient)
        return FALSE;
    const QPoint pt = pClient->mapToGlobal(ToQPoint(*lpPoint));
    *lpPoint = POINT{pt.x(), pt.y()};
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, POINT* lpPoint) {
    const QWidget* pClient = HostClientWidget(hWnd);
    if (!pClient)
        return FALSE;
    const QPoint pt = pClient->mapFromGlobal(ToQPoint(*lpPoint));
    *lpPoint = POINT{pt.x(), pt.y()};
    return TRUE;
}

HWND WindowFromPoint(POINT ptScreen) {
    return HostHasGui() ? WindowOfWidget(QApplication::widgetAt(ToQPoint(ptScreen))) : nullptr;
}

LRESULT HostHitTest(HWND hWnd, POINT ptScreen) {
    const auto* pWindow = static_cast<const CQtWindow*>(HostWindowWidget(hWnd));
    if (!pWindow)
        return HTNOWHERE;
    const QPoint pt = pWindow->mapFromGlobal(ToQPoint(ptScreen));
    if (!pWindow->rect().contains(pt))
        return HTNOWHERE;
    const QScrollBar* pVert = pWindow->GetScrollBar(SB_VERT);
    const QScrollBar* pHorz = pWindow->GetScrollBar(SB_HORZ);
    // The deepest child may be nested inside one of the known parts, so the climb goes on until
    // one matches. A point on no child skips the loop and reaches the corner test.
    for (const QWidget* pChild = pWindow->childAt(pt); pChild; pChild = pChild->parentWidget()) {
        if (pChild == pWindow->GetClientArea())
            return HTCLIENT;
        if (pChild == pVert)
            return HTVSCROLL;
        if (pChild == pHorz)
            return HTHSCROLL;
        if (qobject_cast<const QMenuBar*>(pChild))
            return HTMENU;
    }
    // The corner left free where the two scroll bars meet.
    const bool bBothBars = pVert && pHorz && pVert->isVisible() && pHorz->isVisible();
    // With the vertical bar at x 380 and the horizontal one at y 280, point (390, 290) is in the
    // corner.
    return bBothBars && pt.x() >= pVert->x() && pt.y() >= pHorz->y() ? HTSIZE : HTNOWHERE;
}
