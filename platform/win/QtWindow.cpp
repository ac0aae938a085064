#include "QtWindow.h"

#include "ScreenEvent.h"
#include "WindowHost.h"
#include "win/Keyboard.h"
#include "win/MessageQueue.h"
#include "win/ToolTip.h"
#include "win/Window.h"
#include "win/WindowDisplay.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <string>

namespace {

int VirtualKeyFromQt(int nKey) {
    if ((nKey >= Qt::Key_0 && nKey <= Qt::Key_9) || (nKey >= Qt::Key_A && nKey <= Qt::Key_Z))
        return nKey; // the same codes
    if (nKey >= Qt::Key_F1 && nKey <= Qt::Key_F12)
        return VK_F1 + (nKey - Qt::Key_F1);
    switch (nKey) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_NumLock:
        return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
        return VK_SCROLL;
    default:
        return 0;
    }
}

// The modifier keys as Qt saw them with this event, so the key state agrees with the event
// even when a modifier changed while our window had no focus.
void RecordModifiers(Qt::KeyboardModifiers modifiers, std::vector<CKeyStateChange>& arrChanges) {
    const auto Record = [&arrChanges](int nVirtKey, bool bDown) {
        arrChanges.push_back({nVirtKey, bDown, (GetPostedKeyState(nVirtKey) & 1) != 0});
    };
    Record(VK_SHIFT, modifiers.testFlag(Qt::ShiftModifier));
    Record(VK_CONTROL, modifiers.testFlag(Qt::ControlModifier));
    Record(VK_MENU, modifiers.testFlag(Qt::AltModifier));
}

WPARAM MouseKeyFlags(const QSinglePointEvent* pEvent) {
    WPARAM nFlags = 0;
    if (pEvent->buttons().testFlag(Qt::LeftButton))
        nFlags |= MK_LBUTTON;
    if (pEvent->modifiers().testFlag(Qt::ShiftModifier))
        nFlags |= MK_SHIFT;
    if (pEvent->modifiers().testFlag(Qt::ControlModifier))
        nFlags |= MK_CONTROL;
    return nFlags;
}

// The wheel's vertical turn as WM_MOUSEWHEEL; a turn of 0 (a horizontal one) is dropped.
void PostWheelMessage(HWND hWnd, const QWheelEvent* pEvent) {
    const int nDelta = std::clamp(pEvent->angleDelta().y(), -0x8000, 0x7FFF);
    if (nDelta == 0)
        return;
    const QPoint pt = pEvent->globalPosition().toPoint();
    PostMessage(hWnd, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(MouseKeyFlags(pEvent)), nDelta),
                MAKELPARAM(pt.x(), pt.y()));
}

} // namespace

namespace {

// What accessibility tools learn of a client area: its window's text, which a window that
// draws its own content (the list view) answers with what it shows.
class CQtClientAccessible : public QAccessibleWidget {
public:
    CQtClientAccessible(QWidget* pWidget, HWND hWnd)
        : QAccessibleWidget(pWidget, QAccessible::Client), m_hWnd(hWnd) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name && t != QAccessible::Value)
            return QAccessibleWidget::text(t);
        const int nLength = GetWindowTextLength(m_hWnd);
        std::string strText(static_cast<std::size_t>(nLength) + 1, '\0');
        const int nCopied = GetWindowText(m_hWnd, strText.data(), nLength + 1);
        return QString::fromUtf8(strText.data(), nCopied);
    }

private:
    HWND m_hWnd;
};

QAccessibleInterface* ClientAccessibleFactory(const QString&, QObject* pObject) {
    auto* pClient = dynamic_cast<CQtClientArea*>(pObject);
    return pClient ? new CQtClientAccessible(pClient, pClient->GetWindow()) : nullptr;
}

} // namespace

CQtClientArea::CQtClientArea(HWND hWnd, QWidget* pParent)
    : QWidget(pParent), m_crBack(RGB(192, 192, 192)), m_hWnd(hWnd) {
    [[maybe_unused]] static const bool bFactoryInstalled = [] {
        QAccessible::installFactory(ClientAccessibleFactory);
        return true;
    }();
    // A window gets the keyboard focus only through SetFocus, as on the original system: a
    // click or Tab moves none, so a bar that is clicked never takes it from the view.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Qt asks for a tooltip once the mouse has rested: the window gets WM_MOUSEHOVER and may
// answer with ShowToolTip. Nothing else of the event is used, so no widget tooltip ever shows.
bool CQtClientArea::event(QEvent* pEvent) {
    if (pEvent->type() != QEvent::ToolTip)
        return QWidget::event(pEvent);
    const auto* pHelp = static_cast<QHelpEvent*>(pEvent);
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    WPARAM nFlags = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        nFlags |= MK_SHIFT;
    if (modifiers.testFlag(Qt::ControlModifier))
        nFlags |= MK_CONTROL;
    PostMessage(m_hWnd, WM_MOUSEHOVER, nFlags, MAKELPARAM(pHelp->pos().x(), pHelp->pos().y()));
    return true;
}

void CQtClientArea::paintEvent(QPaintEvent* pEvent) {
    HostPaint(m_hWnd, this, pEvent->rect());
}

void CQtClientArea::resizeEvent(QResizeEvent*) {
    SendFromScreenEvent(m_hWnd, WM_SIZE, 0, MAKELPARAM(width(), height()));
}

void CQtClientArea::PostMouse(UINT message, QMouseEvent* pEvent) {
    const QPoint pt = pEvent->position().toPoint();
    PostMessage(m_hWnd, message, MouseKeyFlags(pEvent), MAKELPARAM(pt.x(), pt.y()));
}

void CQtClientArea::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton)
        PostMouse(WM_LBUTTONDOWN, pEvent);
}

void CQtClientArea::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton)
        PostMouse(WM_LBUTTONUP, pEvent);
}

// Qt reports the second press of a double click only as the double click.
void CQtClientArea::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::LeftButton)
        return;
    const bool bDoubleClicks = (GetClassLong(m_hWnd, GCL_STYLE) & CS_DBLCLKS) != 0;
    PostMouse(bDoubleClicks ? UINT{WM_LBUTTONDBLCLK} : UINT{WM_LBUTTONDOWN}, pEvent);
}

void CQtClientArea::wheelEvent(QWheelEvent* pEvent) {
    PostWheelMessage(m_hWnd, pEvent);
}

void PostKeyMessage(HWND hWnd, UINT message, const QKeyEvent* pEvent) {
    std::vector<CKeyStateChange> arrChanges;
    RecordModifiers(pEvent->modifiers(), arrChanges);
    const int nVirtKey = VirtualKeyFromQt(pEvent->key());
    if (nVirtKey == 0) {
        // No message to bring them: the modifiers are the program's now.
        for (const CKeyStateChange& change : arrChanges)
            SetKeyState(change.m_nVirtKey, change.m_bDown, change.m_bToggled);
        return;
    }
    const bool bDown = message == WM_KEYDOWN;
    const bool bToggled = (GetPostedKeyState(nVirtKey) & 1) != 0;
    arrChanges.push_back(
        {nVirtKey, bDown, bDown && !pEvent->isAutoRepeat() ? !bToggled : bToggled});
    const bool bAlt = pEvent->modifiers().testFlag(Qt::AltModifier);
    const UINT nMessage = bAlt ? (bDown ? WM_SYSKEYDOWN : WM_SYSKEYUP) : message;
    PostKeyStateMessage(hWnd, nMessage, static_cast<WPARAM>(nVirtKey), 1, std::move(arrChanges));
}

void CQtClientArea::focusInEvent(QFocusEvent*) {
    SendFromScreenEvent(m_hWnd, WM_SETFOCUS, 0, 0);
}

void CQtClientArea::keyPressEvent(QKeyEvent* pEvent) {
    PostKeyMessage(m_hWnd, WM_KEYDOWN, pEvent);
}

void CQtClientArea::keyReleaseEvent(QKeyEvent* pEvent) {
    PostKeyMessage(m_hWnd, WM_KEYUP, pEvent);
}

namespace {

// What a top-level window asks the window manager for: the caption, system menu (with its
// close box) and minimise and maximise boxes that its style names, nothing more.
Qt::WindowFlags TopLevelFlags(DWORD dwStyle) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if ((dwStyle & WS_CAPTION) == WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (dwStyle & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (dwStyle & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (dwStyle & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

} // namespace

CQtWindow::CQtWindow(HWND hWnd, QWidget* pParent, DWORD dwStyle)
    : QWidget(pParent), m_hWnd(hWnd),
      m_bBorder((dwStyle & WS_CHILD) && (dwStyle & WS_CAPTION) == WS_BORDER),
      m_pLayout(new QGridLayout(this)), m_pClient(new CQtClientArea(hWnd, this)) {
    if (!pParent)
        setWindowFlags(TopLevelFlags(dwStyle));
    // A child window with WS_BORDER has a line around it, in the colour of window frames.
    const int nBorder = m_bBorder ? 1 : 0;
    m_pLayout->setContentsMargins(nBorder, nBorder, nBorder, nBorder);
    m_pLayout->setSpacing(0);
    m_pLayout->addWidget(m_pClient, 1, 0);
    if (dwStyle & WS_VSCROLL) {
        m_pVertBar = new QScrollBar(Qt::Vertical, this);
        m_pVertBar->setFocusPolicy(Qt::NoFocus);
        m_pLayout->addWidget(m_pVertBar, 1, 1);
        ConnectScrollBar(m_pVertBar, WM_VSCROLL);
    }
    if (dwStyle & WS_HSCROLL) {
        m_pHorzBar = new QScrollBar(Qt::Horizontal, this);
        m_pHorzBar->setFocusPolicy(Qt::NoFocus);
        m_pLayout->addWidget(m_pHorzBar, 2, 0);
        ConnectScrollBar(m_pHorzBar, WM_HSCROLL);
    }
}

QScrollBar* CQtWindow::GetScrollBar(int nBar) const {
    return nBar == SB_VERT ? m_pVertBar : m_pHorzBar;
}

void CQtWindow::SetMenuBar(QMenuBar* pMenuBar) {
    m_pLayout->setMenuBar(pMenuBar);
}

void CQtWindow::ConnectScrollBar(QScrollBar* pBar, UINT message) {
    pBar->hide();
    pBar->installEventFilter(this);
    // The window procedure decides where the position goes: Qt's own move is undone and the
    // action is queued as the scroll message the window system sends.
    QObject::connect(pBar, &QAbstractSlider::actionTriggered, pBar,
                     [this, pBar, message](int nAction) {
                         UINT nCode = SB_ENDSCROLL;
                         switch (nAction) {
                         case QAbstractSlider::SliderSingleStepAdd:
                             nCode = SB_LINEDOWN;
                             break;
                         case QAbstractSlider::SliderSingleStepSub:
                             nCode = SB_LINEUP;
                             break;
                         case QAbstractSlider::SliderPageStepAdd:
                             nCode = SB_PAGEDOWN;
                             break;
                         case QAbstractSlider::SliderPageStepSub:
                             nCode = SB_PAGEUP;
                             break;
                         case QAbstractSlider::SliderToMinimum:
                             nCode = SB_TOP;
                             break;
                         case QAbstractSlider::SliderToMaximum:
                             nCode = SB_BOTTOM;
                             break;
                         case QAbstractSlider::SliderMove:
                             nCode = SB_THUMBTRACK;
                             break;
                         default:
                             return;
                         }
                         const int nPos = pBar->sliderPosition();
                         pBar->setSliderPosition(pBar->value());
                         PostMessage(m_hWnd, message, MAKEWPARAM(static_cast<int>(nCode), 0), nPos);
                     });
}

// A scroll bar would move itself by Qt's own step: its window scrolls instead.
bool CQtWindow::eventFilter(QObject* pObject, QEvent* pEvent) {
    if (pEvent->type() != QEvent::Wheel || (pObject != m_pVertBar && pObject != m_pHorzBar))
        return QWidget::eventFilter(pObject, pEvent);
    PostWheelMessage(m_hWnd, static_cast<QWheelEvent*>(pEvent));
    return true;
}

void CQtWindow::closeEvent(QCloseEvent* pEvent) {
    // The window procedure decides whether and when the window goes.
    pEvent->ignore();
    PostMessage(m_hWnd, WM_CLOSE, 0, 0);
}

void CQtWindow::paintEvent(QPaintEvent*) {
    if (!m_bBorder)
        return;
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

namespace {

// The visible window that a window manager's activation of pOwner should go to instead: the
// window it owns, or the one that window owns in turn (a message box over a dialog).
QWidget* OwnedWindow(const QWidget* pOwner) {
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        const QWindow* pWindow = pWidget->windowHandle();
        if (pWidget->isVisible() && pWindow && pWindow->transientParent() == pOwner->windowHandle())
            return pWidget;
    }
    return nullptr;
}

} // namespace

bool CQtWindow::event(QEvent* pEvent) {
    const bool bHandled = QWidget::event(pEvent);
    if (pEvent->type() != QEvent::WindowActivate || !isWindow())
        return bHandled;
    // A click on a window that a dialog has disabled activates the dialog, as on the original
    // system, so the keys go on reaching the dialog.
    if (!IsWindowEnabled(m_hWnd)) {
        QWidget* pOwned = this;
        while (QWidget* pNext = OwnedWindow(pOwned))
            pOwned = pNext;
        if (pOwned != this) {
            pOwned->raise();
            pOwned->activateWindow();
        }
        return bHandled;
    }
    // An activated window whose focus Qt does not bring back takes the focus itself, which
    // its procedure may pass on (a frame to its view).
    if (!focusWidget())
        m_pClient->setFocus(Qt::ActiveWindowFocusReason);
    return bHandled;
}
