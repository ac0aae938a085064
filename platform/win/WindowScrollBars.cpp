// Scroll bars: the range, page and position each window keeps, mirrored in its Qt bars.
#include "win/WindowDisplay.h"

#include "WindowState.h"

#include <QScrollBar>

#include <algorithm>

// Replaces the whole stored structure. nBar is also the index into the two-element array, hence
// the check before anything is touched.
BOOL SetScrollInfo(HWND hWnd, int nBar, const SCROLLINFO* lpsi, BOOL) {
    CDisplayState* pState = DisplayState(hWnd);
    if (!pState || (nBar != SB_HORZ && nBar != SB_VERT))
        return FALSE;
    pState->m_arrScroll[nBar] = *lpsi;
    QScrollBar* pBar = pState->m_pWidget ? pState->m_pWidget->GetScrollBar(nBar) : nullptr;
    if (!pBar)
        return TRUE;
    // The range goes first because Qt clamps the value to it: position 50 set under an old range
    // of 0 to 10 would end at 10. A reversed range such as 0 to -1 becomes 0 to 0, and the bar is
    // hidden below.
    pBar->setRange(lpsi->nMin, std::max(lpsi->nMin, lpsi->nMax));
    pBar->setPageStep(static_cast<int>(lpsi->nPage));
    pBar->setValue(lpsi->nPos);
    pBar->setVisible(lpsi->nMax > lpsi->nMin);
    return TRUE;
}

BOOL GetScrollInfo(HWND hWnd, int nBar, SCROLLINFO* lpsi) {
    const CDisplayState* pState = DisplayState(hWnd);
    if (!pState || (nBar != SB_HORZ && nBar != SB_VERT))
        return FALSE;
    *lpsi = pState->m_arrScroll[nBar];
    return TRUE;
}

// Reads the stored record and writes it back with a new position, so range and page survive.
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
