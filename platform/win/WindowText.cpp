// Window texts, icons and background colours.
#include "win/WindowDisplay.h"

#include "QtImage.h"
#include "WindowHost.h"
#include "WindowState.h"
#include "core/BufferCopy.h"
#include "win/Window.h"

#include <QIcon>

BOOL SetWindowText(HWND hWnd, LPCSTR lpszString) {
    if (!DisplayState(hWnd))
        return FALSE;
    // The text travels as a message so the window's own procedure can act on it first;
    // HostStoreWindowText keeps it once the default handling is reached. The message's answer is
    // not looked at.
    SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString));
    return TRUE;
}

void HostStoreWindowText(HWND hWnd, LPCSTR lpszString) {
    CDisplayState* pState = DisplayState(hWnd);
    if (!pState)
        return;
    // A null text is stored as an empty one. Only a top-level window passes it on as a title; a
    // child window just keeps it.
    pState->m_strText = lpszString ? lpszString : "";
    if (pState->m_pWidget && !(pState->m_dwStyle & WS_CHILD))
        pState->m_pWidget->setWindowTitle(QString::fromUtf8(pState->m_strText.c_str()));
}

int GetWindowText(HWND hWnd, LPSTR lpszStringBuf, int nMaxCount) {
    // Leaves an empty string in the buffer if the window's procedure writes nothing.
    if (nMaxCount > 0)
        lpszStringBuf[0] = 0;
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                        reinterpret_cast<LPARAM>(lpszStringBuf)));
}

int GetWindowTextLength(HWND hWnd) {
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

int HostCopyWindowText(HWND hWnd, LPSTR lpszStringBuf, int nMaxCount) {
    const CDisplayState* pState = DisplayState(hWnd);
    // A negative count must stop here, since the cast to std::size_t below would turn it into a
    // huge buffer size.
    if (!pState || nMaxCount <= 0)
        return 0;
    return static_cast<int>(
        CopyToBuffer(pState->m_strText, lpszStringBuf, static_cast<std::size_t>(nMaxCount)));
}

// Counts bytes of UTF-8, so "é" has length 2.
int HostWindowTextLength(HWND hWnd) {
    const CDisplayState* pState = DisplayState(hWnd);
    return pState ? static_cast<int>(pState->m_strText.size()) : 0;
}

void SetWindowIcon(HWND hWnd, UINT nIDIcon) {
    CDisplayState* pState = DisplayState(hWnd);
    const QPixmap icon = LoadImagePixmap(IMAGE_ICON, nIDIcon);
    // An id without an image leaves the present icon in place.
    if (pState && pState->m_pWidget && !icon.isNull())
        pState->m_pWidget->setWindowIcon(QIcon(icon));
}

// Takes effect when HostPaint next erases; no repaint is asked for here.
void SetWindowBkColor(HWND hWnd, COLORREF crBack) {
    CDisplayState* pState = DisplayState(hWnd);
    if (pState && pState->m_pWidget)
        pState->m_pWidget->GetClientArea()->m_crBack = crBack;
}
