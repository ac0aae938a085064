#include "win/WindowDisplay.h"

#include "QtImage.h"
#include "QtPainterDevice.h"
#include "QtWindow.h"
#include "WindowHost.h"
#include "win/RecordingDevice.h"
#include "win/Window.h"

#include <QApplication>
#include <QIcon>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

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

std::unordered_map<HWND, std::unique_ptr<CDisplayState>>& States() {
    static std::unordered_map<HWND, std::unique_ptr<CDisplayState>> states;
    return states;
}

CDisplayState* State(HWND hWnd) {
    auto it = States().find(hWnd);
    return it == States().end() ? nullptr : it->second.get();
}

RECT ToRect(const QRect& rect) {
    return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QRect ToQRect(const RECT& rect) {
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// A device context outside painting measures with the window's font and draws nothing: on
// this host only a paint event may draw, so drawing there invalidates the window instead.
class CClientDevice : public CGdiDevice {
public:
    CClientDevice(HWND hWnd, RECT rcClient)
        : m_hWnd(hWnd), m_metrics(CQtPainterDevice::SystemFont()), m_rcClient(rcClient) {}

    void GetTextMetrics(TEXTMETRIC* lpMetrics) const override {
        *lpMetrics = TEXTMETRIC{
            m_metrics.height(),  m_metrics.ascent(),           m_metrics.descent(),  0,
            m_metrics.leading(), m_metrics.averageCharWidth(), m_metrics.maxWidth(), 700};
    }
    SIZE GetTextExtent(LPCSTR lpszString, int nCount) const override {
        return SIZE{m_metrics.horizontalAdvance(QString::fromUtf8(lpszString, nCount)),
                    m_metrics.height()};
    }
    RECT GetClipBox() const override { return m_rcClient; }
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
    static std::unordered_map<HDC, std::unique_ptr<CGdiDevice>> devices;
    return devices;
}

void ShowTopLevel(CQtWindow* pWidget, int nCmdShow) {
    if (nCmdShow == SW_SHOWMINIMIZED)
        pWidget->showMinimized();
    else
        pWidget->show();
}

} // namespace

bool HostHasGui() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void HostCreateWindow(HWND hWnd, HWND hWndParent, DWORD dwStyle, LPCSTR lpszName, int x, int y,
                      int nWidth, int nHeight) {
    auto pState = std::make_unique<CDisplayState>();
    pState->m_dwStyle = dwStyle;
    pState->m_strText = lpszName ? lpszName : "";
    pState->m_bVisible = (dwStyle & WS_VISIBLE) != 0;
    const bool bChild = (dwStyle & WS_CHILD) != 0;
    if (!bChild && (x == CW_USEDEFAULT || nWidth == CW_USEDEFAULT)) {
        // The system's default place and size: most of the screen, as the original gave.
        QRect rcScreen(0, 0, 1024, 768);
        if (HostHasGui() && QGuiApplication::primaryScreen())
            rcScreen = QGuiApplication::primaryScreen()->availableGeometry();
        x = rcScreen.left() + rcScreen.width() / 16;
        y = rcScreen.top() + rcScreen.height() / 16;
        nWidth = rcScreen.width() * 3 / 4;
        nHeight = rcScreen.height() * 3 / 4;
    }
    pState->m_rcWindow = RECT{x, y, x + nWidth, y + nHeight};
    if (HostHasGui()) {
        QWidget* pParent = bChild ? HostClientWidget(hWndParent) : nullptr;
        auto* pWidget = new CQtWindow(hWnd, pParent, dwStyle);
        // A window made while one of Qt's own modal dialogs is up (a file dialog asking for
        // help) would be blocked below it; it takes its place above instead.
        if (!bChild && QApplication::activeModalWidget())
            pWidget->setWindowModality(Qt::ApplicationModal);
        pWidget->setGeometry(ToQRect(pState->m_rcWindow));
        if (!bChild)
            pWidget->setWindowTitle(QString::fromUtf8(pState->m_strText.c_str()));
        pState->m_pWidget = pWidget;
    }
    States()[hWnd] = std::move(pState);
}

void HostShowCreatedWindow(HWND hWnd) {
    const CDisplayState* pState = State(hWnd);
    if (pState && pState->m_pWidget && pState->m_bVisible)
        pState->m_pWidget->show();
}

void HostDestroyWindow(HWND hWnd) {
    HostDestroyWindowMenu(hWnd);
    auto it = States().find(hWnd);
    if (it == States().end())
        return;
    delete it->second->m_pWidget.data();
    States().erase(it);
}

QWidget* HostClientWidget(HWND hWnd) {
    const CDisplayState* pState = State(hWnd);
    return pState && pState->m_pWidget ? pState->m_pWidget->GetClientArea() : nullptr;
}

QWidget* HostWindowWidget(HWND hWnd) {
    const CDisplayState* pState = State(hWnd);
    return pState ? pState->m_pWidget.data() : nullptr;
}

void HostPaint(HWND hWnd, QWidget* pClient, const QRect& rcUpdate) {
    CDisplayState* pState = State(hWnd);
    if (!pState)
        return;
    QPainter painter(pClient);
    const auto* pArea = static_cast<const CQtClientArea*>(pClient);
    painter.fillRect(rcUpdate, QColor(GetRValue(pArea->m_crBack), GetGValue(pArea->m_crBack),
                                      GetBValue(pArea->m_crBack)));
    pState->m_pPainter = &painter;
    pState->m_rcPaint = ToRect(rcUpdate);
    pState->m_bInvalid = false;
    SendMessage(hWnd, WM_PAINT, 0, 0);
    if ((pState = State(hWnd)))
        pState->m_pPainter = nullptr;
}

BOOL GetClientRect(HWND hWnd, RECT* lpRect) {
    const CDisplayState* pState = State(hWnd);
    if (!pState)
        return FALSE;
    if (pState->m_pWidget) {
        const QWidget* pClient = pState->m_pWidget->GetClientArea();
        *lpRect = RECT{0, 0, pClient->width(), pClient->height()};
        return TRUE;
    }
    const RECT& rc = pState->m_rcWindow;
    *lpRect = RECT{0, 0, rc.right - rc.left, rc.bottom - rc.top};
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, RECT* lpRect) {
    const CDisplayState* pState = State(hWnd);
    if (!pState)
        return FALSE;
    *lpRect = pState->m_pWidget ? ToRect(pState->m_pWidget->geometry()) : pState->m_rcWindow;
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL) {
    CDisplayState* pState = State(hWnd);
    if (!pState)
        return FALSE;
    pState->m_rcWindow = RECT{x, y, x + nWidth, y + nHeight};
    if (pState->m_pWidget) {
        pState->m_pWidget->setGeometry(x, y, nWidth, nHeight);
        return TRUE;
    }
    SendMessage(hWnd, WM_SIZE, 0, MAKELPARAM(nWidth, nHeight));
    return TRUE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    CDisplayState* pState = State(hWnd);
    if (!pState)
        return FALSE;
    const BOOL bWasVisible = pState->m_bVisible;
    pState->m_bVisible = nCmdShow != SW_HIDE;
    if (pState->m_pWidget) {
        if (nCmdShow == SW_HIDE)
            pState->m_pWidget->hide();
        else if (pState->m_dwStyle & WS_CHILD)
            pState->m_pWidget->show();
        else
            ShowTopLevel(pState->m_pWidget, nCmdShow);
    }
    return bWasVisible;
}

BOOL IsWindowVisible(HWND hWnd) {
    for (HWND h = hWnd; h; h = GetParent(h)) {
        const CDisplayState* pState = State(h);
        if (!pState || !pState->m_bVisible)
            return FALSE;
    }
    return TRUE;
}

BOOL BringWindowToTop(HWND hWnd) {
    QWidget* pWidget = HostWindowWidget(hWnd);
    if (!pWidget)
        return State(hWnd) != nullptr;
    pWidget->raise();
    pWidget->activateWindow();
    return TRUE;
}

BOOL IsIconic(HWND hWnd) {
    const CDisplayState* pState = State(hWnd);
    return pState && pState->m_pWidget && pState->m_pWidget->isMinimized();
}

BOOL SetWindowText(HWND hWnd, LPCSTR lpszString) {
    if (!State(hWnd))
        return FALSE;
    SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString));
    return TRUE;
}

void HostStoreWindowText(HWND hWnd, LPCSTR lpszString) {
    CDisplayState* pState = State(hWnd);
    if (!pState)
        return;
    pState->m_strText = lpszString ? lpszString : "";
    if (pState->m_pWidget && !(pState->m_dwStyle & WS_CHILD))
        pState->m_pWidget->setWindowTitle(QString::fromUtf8(pState->m_strText.c_str()));
}

int GetWindowText(HWND hWnd, LPSTR lpszStringBuf, int nMaxCount) {
    if (nMaxCount > 0)
        lpszStringBuf[0] = 0;
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                        reinterpret_cast<LPARAM>(lpszStringBuf)));
}

int GetWindowTextLength(HWND hWnd) {
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

int HostCopyWindowText(HWND hWnd, LPSTR lpszStringBuf, int nMaxCount) {
    const CDisplayState* pState = State(hWnd);
    if (!pState || nMaxCount <= 0)
        return 0;
    const std::size_t nCopied = std::min(pState->m_strText.size(), std::size_t(nMaxCount - 1));
    std::memcpy(lpszStringBuf, pState->m_strText.data(), nCopied);
    lpszStringBuf[nCopied] = 0;
    return static_cast<int>(nCopied);
}

int HostWindowTextLength(HWND hWnd) {
    const CDisplayState* pState = State(hWnd);
    return pState ? static_cast<int>(pState->m_strText.size()) : 0;
}

void SetWindowIcon(HWND hWnd, UINT nIDIcon) {
    CDisplayState* pState = State(hWnd);
    const QPixmap icon = LoadImagePixmap(IMAGE_ICON, nIDIcon);
    if (pState && pState->m_pWidget && !icon.isNull())
        pState->m_pWidget->setWindowIcon(QIcon(icon));
}

void SetWindowBkColor(HWND hWnd, COLORREF crBack) {
    CDisplayState* pState = State(hWnd);
    if (pState && pState->m_pWidget)
        pState->m_pWidget->GetClientArea()->m_crBack = crBack;
}

BOOL GetUpdateRect(HWND hWnd, RECT* lpRect, BOOL) {
    const CDisplayState* pState = State(hWnd);
    if (!pState || !pState->m_bInvalid)
        return FALSE;
    if (lpRect)
        GetClientRect(hWnd, lpRect);
    return TRUE;
}

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL) {
    CDisplayState* pState = State(hWnd);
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
    CDisplayState* pState = State(hWnd);
    if (!pState)
        return FALSE;
    if (pState->m_pWidget && pState->m_bInvalid)
        pState->m_pWidget->GetClientArea()->repaint();
    return TRUE;
}

BOOL ScrollWindow(HWND hWnd, int dx, int dy, const RECT*, const RECT*) {
    CDisplayState* pState = State(hWnd);
    if (!pState)
        return FALSE;
    pState->m_bInvalid = true;
    if (pState->m_pWidget)
        pState->m_pWidget->GetClientArea()->scroll(dx, dy);
    return TRUE;
}

BOOL SetScrollInfo(HWND hWnd, int nBar, const SCROLLINFO* lpsi, BOOL) {
    CDisplayState* pState = State(hWnd);
    if (!pState || (nBar != SB_HORZ && nBar != SB_VERT))
        return FALSE;
    pState->m_arrScroll[nBar] = *lpsi;
    QScrollBar* pBar = pState->m_pWidget ? pState->m_pWidget->GetScrollBar(nBar) : nullptr;
    if (!pBar)
        return TRUE;
    pBar->setRange(lpsi->nMin, std::max(lpsi->nMin, lpsi->nMax));
    pBar->setPageStep(static_cast<int>(lpsi->nPage));
    pBar->setValue(lpsi->nPos);
    pBar->setVisible(lpsi->nMax > lpsi->nMin);
    return TRUE;
}

BOOL GetScrollInfo(HWND hWnd, int nBar, SCROLLINFO* lpsi) {
    const CDisplayState* pState = State(hWnd);
    if (!pState || (nBar != SB_HORZ && nBar != SB_VERT))
        return FALSE;
    *lpsi = pState->m_arrScroll[nBar];
    return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
    SCROLLINFO info{};
    if (!GetScrollInfo(hWnd, nBar, &info))
        return 0;
    const int nOld = info.nPos;
    info.nPos = nPos;
    SetScrollInfo(hWnd, nBar, &info, bRedraw);
    return nOld;
}

int GetScrollPos(HWND hWnd, int nBar) {
    SCROLLINFO info{};
    return GetScrollInfo(hWnd, nBar, &info) ? info.nPos : 0;
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint) {
    CDisplayState* pState = State(hWnd);
    if (!pState || !pState->m_pPainter)
        return nullptr;
    pState->m_pPaintDevice = std::make_unique<CQtPainterDevice>(
        pState->m_pPainter, CQtPainterDevice::SystemFont(), pState->m_rcPaint);
    *lpPaint =
        PAINTSTRUCT{CreateDeviceContext(pState->m_pPaintDevice.get()), TRUE, pState->m_rcPaint};
    return lpPaint->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    DeleteDC(lpPaint->hdc);
    if (CDisplayState* pState = State(hWnd))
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
    ClientDevices()[hDC] = std::move(pDevice);
    return hDC;
}

int ReleaseDC(HWND, HDC hDC) {
    if (ClientDevices().erase(hDC) == 0)
        return 0;
    DeleteDC(hDC);
    return 1;
}

HWND SetFocus(HWND hWnd) {
    const HWND hWndOld = GetFocus();
    if (QWidget* pClient = HostClientWidget(hWnd))
        pClient->setFocus();
    return hWndOld;
}

HWND GetFocus() {
    if (!HostHasGui())
        return nullptr;
    for (const QWidget* pWidget = QApplication::focusWidget(); pWidget;
         pWidget = pWidget->parentWidget()) {
        for (const auto& [hWnd, pState] : States()) {
            if (pState->m_pWidget && pState->m_pWidget->GetClientArea() == pWidget)
                return hWnd;
        }
    }
    return nullptr;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    CDisplayState* pState = State(hWnd);
    if (!pState)
        return FALSE;
    const BOOL bWasDisabled = pState->m_bDisabled;
    pState->m_bDisabled = !bEnable;
    if (pState->m_pWidget)
        pState->m_pWidget->setEnabled(bEnable != FALSE);
    return bWasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
    const CDisplayState* pState = State(hWnd);
    return pState && !pState->m_bDisabled;
}
