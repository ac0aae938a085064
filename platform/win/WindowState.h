// Private to platform/win: what the window system keeps of each window it shows, shared by the
// sources that place, name, paint, scroll and focus windows.
#pragma once

#include "QtWindow.h"
#include "win/WindowDisplay.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRect>

#include <memory>
#include <string>
#include <unordered_map>

class QPainter;

struct CDisplayState {
    DWORD m_dwStyle = 0;
    RECT m_rcWindow{};
    std::string m_strText;
    bool m_bVisible = false;
    bool m_bDisabled = false;
    bool m_bInvalid = false;
    SCROLLINFO m_arrScroll[2]{};
    QPointer<CQtWindow> m_pWidget;
    // Set while the client area handles a Qt paint event.
    QPainter* m_pPainter = nullptr;
    RECT m_rcPaint{};
    std::unique_ptr<CGdiDevice> m_pPaintDevice;
};

std::unordered_map<HWND, std::unique_ptr<CDisplayState>>& DisplayStates();
// nullptr for a handle without a window.
CDisplayState* DisplayState(HWND hWnd);

inline RECT ToRect(const QRect& rect) {
    return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

inline QRect ToQRect(const RECT& rect) {
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// Installs one application-wide event filter of type T on the application that runs now, the
// first time it is asked for.
template <class T> void InstallApplicationFilter() {
    static QPointer<T> s_pFilter;
    if (s_pFilter)
        return;
    s_pFilter = new T;
    s_pFilter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(s_pFilter);
}
