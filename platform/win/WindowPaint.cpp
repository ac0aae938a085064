// Painting: invalidation, the paint event's device context and device contexts outside it.
#include "win/WindowDisplay.h"

#include "QtPainterDevice.h"
#include "ScreenEvent.h"
#include "WindowHost.h"
#include "WindowState.h"
#include "win/RecordingDevice.h"
#include "win/Window.h"

#include <QPainter>

namespace {

// A device context outside painting measures with the window's font and draws nothing: on
// this host only a paint event may draw, so drawing there invalidates the window instead.
class CClientDevice : public CGdiDevice {
public:
    // The font metrics and client rectangle are taken once, so a later resize does not change what
    // this device reports.
    CClientDevice(HWND hWnd, RECT rcClient)
        : m_hWnd(hWnd), m_metrics(CQtPainterDevice::SystemFont()), m_rcClient(rcClient) {}

    void GetTextMetrics(TEXTMETRIC* lpMetrics) const override {
        *lpMetrics = TEXTMETRIC{
            m_metrics.height(),  m_metrics.ascent(),           m_metrics.descent(),  0,
            m_metrics.leading(), m_metrics.averageCharWidth(), m_metrics.maxWidth(), 700};
    }
    // nCount counts bytes of UTF-8, not characters: "é" needs a count of 2. The height is the
    // font's line height whatever the text holds.
    SIZE GetTextExtent(LPCSTR lpszString, int nCount) const override {
        return SIZE{m_metrics.horizontalAdvance(QString::fromUtf8(lpszString, nCount)),
                    m_metrics.height()};
    }
    RECT GetClipBox() const override { return m_rcClient; }
    // The text itself is dropped; it shows only if the window's WM_PAINT handling draws it again.
    void DrawText(int, int, LPCSTR, int, COLORREF, COLORREF, BOOL) override {
        InvalidateRect(m_hWnd, nullptr, TRUE);
    }

private:
    HWND m_hWnd;
    QFontMetrics m_metrics;
    RECT m_rcClient;
};

// Device contexts handed out by GetDC, with the device each one draws on.
std::unordered_map<HDC, std::unique_ptr<CGdiDevice>>& ClientDevices() {
    // The map owns the devices through pointers, so a device keeps its address when the map grows
    // and the device context made from it stays valid.
    static std::unordered_map<HDC, std::unique_ptr<CGdiDevice>> devices;
    return devices;
}

} // namespace

// Erases the update area, then lends its painter to the window for the length of one WM_PAINT.
// BeginPaint finds the painter and the rectangle in the window's state.
void HostPaint(HWND hWnd, QWidget* pClient, const QRect& rcUpdate) {
    CDisplayState* pState = DisplayState(hWnd);
    if (!pState)
        return;
    QPainter painter(pClient);
    const auto* pArea = static_cast<const CQtClientArea*>(pClient);
    painter.fillRect(rcUpdate, QColor(GetRValue(pArea->m_crBack), GetGValue(pArea->m_crBack),
                                      GetBValue(pArea->m_crBack)));
    pState->m_pPainter = &painter;
    pState->m_rcPaint = ToRect(rcUpdate);
    // Cleared before the message goes out, so an InvalidateRect made during WM_PAINT sets it again
    // and is not lost.
    pState->m_bInvalid = false;
    SendFromScreenEvent(hWnd, WM_PAINT, 0, 0);
    // Looked up afresh because the handler may have destroyed the window and its state. The
    // painter dies with this function, so the pointer must not outlive it.
    if ((pState = DisplayState(hWnd)))
        pState->m_pPainter = nullptr;
}

// Answers the whole client area, not the part invalidated: after a 10 by 10 invalidation in a 200
// by 100 window, lpRect is 0, 0, 200, 100. With lpRect null it only tells whether a paint is
// pending.
BOOL GetUpdateRect(HWND hWnd, RECT* lpRect, BOOL) {
    const CDisplayState* pState = DisplayState(hWnd);
    if (!pState || !pState->m_bInvalid)
        return FALSE;
    if (lpRect)
        GetClientRect(hWnd, lpRect);
    return TRUE;
}

// Qt's update() only schedules a paint event and merges repeated requests, so WM_PAINT comes later
// unless UpdateWindow forces it. A window without a widget just keeps the flag.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL) {
    CDisplayState* pState = DisplayState(hWnd);
    if (!pState)
        return FALSE;
    pState->m_bInvalid = true;
    if (pState->m_pWidget) {
        QWidget* pClient = pState->m_pWidget->GetClientArea();
        if (lpRect)
            pClient->update(ToQRect(*lpRect));
        else
            pClient->update();
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
    CDisplayState* pState = DisplayState(hWnd);
    if (!pState)
        return FALSE;
    // repaint() runs the paint event before it returns, and HostPaint clears the flag on the way;
    // a window with nothing pending is left alone.
    if (pState->m_pWidget && pState->m_bInvalid)
        pState->m_pWidget->GetClientArea()->repaint();
    return TRUE;
}

BOOL ScrollWindow(HWND hWnd, int dx, int dy, const RECT*, const RECT*) {
    CDisplayState* pState = DisplayState(hWnd);
    if (!pState)
        return FALSE;
    // Qt repaints the uncovered strip without passing through InvalidateRect, so the flag is set
    // here for GetUpdateRect and UpdateWindow to see. Both rectangles are ignored: the whole
    // client area moves, right for positive dx and down for positive dy.
    pState->m_bInvalid = true;
    if (pState->m_pWidget)
        pState->m_pWidget->GetClientArea()->scroll(dx, dy);
    return TRUE;
}

// Works only while HostPaint is sending WM_PAINT; at other times there is no painter, and it
// answers nullptr with lpPaint untouched. The device is kept in the window's state because the
// device context holds a plain pointer to it.
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint) {
    CDisplayState* pState = DisplayState(hWnd);
    if (!pState || !pState->m_pPainter)
        return nullptr;
    pState->m_pPaintDevice = std::make_unique<CQtPainterDevice>(
        pState->m_pPainter, CQtPainterDevice::SystemFont(), pState->m_rcPaint);
    *lpPaint =
        PAINTSTRUCT{CreateDeviceContext(pState->m_pPaintDevice.get()), TRUE, pState->m_rcPaint};
    return lpPaint->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    // The device context goes before the device it points to.
    DeleteDC(lpPaint->hdc);
    if (CDisplayState* pState = DisplayState(hWnd))
        pState->m_pPaintDevice.reset();
    return TRUE;
}

HDC GetDC(HWND hWnd) {
    RECT rcClient{};
    if (!GetClientRect(hWnd, &rcClient))
        return nullptr;
    // Without a display the metrics are those of a fixed cell, so logic that measures runs
    // the same everywhere.
    std::unique_ptr<CGdiDevice> pDevice;
    if (HostHasGui())
        pDevice = std::make_unique<CClientDevice>(hWnd, rcClient);
    else
        pDevice = std::make_unique<CRecordingDevice>(8, 16, rcClient);
    HDC hDC = CreateDeviceContext(pDevice.get());
    // Moving the pointer hands ownership to the map without moving the device, so hDC still refers
    // to it. It lives until ReleaseDC.
    ClientDevices()[hDC] = std::move(pDevice);
    return hDC;
}

int ReleaseDC(HWND, HDC hDC) {
    // Only handles from GetDC are in the map, so one from BeginPaint, or one already released,
    // answers 0 and is not deleted here.
    if (ClientDevices().erase(hDC) == 0)
        return 0;
    DeleteDC(hDC);
    return 1;
}
