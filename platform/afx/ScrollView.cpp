#include "afx/ScrollView.h"

#include "afx/Dc.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_MESSAGE(WM_HSCROLL, OnHScrollMessage)
ON_MESSAGE(WM_VSCROLL, OnVScrollMessage)
ON_MESSAGE(WM_SIZE, OnSizeMessage)
ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheelMessage)
END_MESSAGE_MAP()

const CSize CScrollView::sizeDefault(0, 0);

namespace {

// Marks the axis a scroll code leaves alone. It fills a whole byte because OnScroll keeps one
// action per byte.
constexpr UINT SB_NONE = 0xFF;

// The new position on one axis for one action; nLimit is the end of the range.
LONG Scrolled(UINT nAction, UINT nPos, LONG nCurrent, LONG nPage, LONG nLine, LONG nLimit) {
    switch (nAction) {
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return nLimit;
    case SB_LINEUP:
        return nCurrent - nLine;
    case SB_LINEDOWN:
        return nCurrent + nLine;
    case SB_PAGEUP:
        return nCurrent - nPage;
    case SB_PAGEDOWN:
        return nCurrent + nPage;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return static_cast<LONG>(nPos);
    default:
        return nCurrent;
    }
}

} // namespace

CScrollView::CScrollView() : m_nMapMode(MM_TEXT) {}

CScrollView::~CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage,
                                 const SIZE& sizeLine) {
    m_nMapMode = nMapMode;
    m_totalLog = CSize(sizeTotal.cx, sizeTotal.cy);
    m_pageDev = CSize(sizePage.cx, sizePage.cy);
    // A zero page becomes a tenth of the total and a zero line a tenth of the page, axis by axis:
    // a total of 1000 gives a page of 100 and a line of 10. The page must be settled first, since
    // the line is derived from it.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalLog.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalLog.cy / 10;
    m_lineDev = CSize(sizeLine.cx, sizeLine.cy);
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    UpdateBars();
}

CSize CScrollView::GetClientSize() const {
    RECT rect{};
    if (!m_hWnd || !::GetClientRect(m_hWnd, &rect))
        return CSize();
    return CSize(rect.right, rect.bottom);
}

// The furthest position that still fills the window: a total of 1000 in a client height of 300
// gives 700. Content that fits gives 0, never a negative limit, which the clamps rely on.
CSize CScrollView::GetScrollLimit() const {
    const CSize sizeClient = GetClientSize();
    return CSize(std::max<LONG>(0, m_totalLog.cx - sizeClient.cx),
                 std::max<LONG>(0, m_totalLog.cy - sizeClient.cy));
}

void CScrollView::UpdateBars() {
    const CSize sizeLimit = GetScrollLimit();
    const CPoint ptClamped(std::clamp<LONG>(m_ptScroll.x, 0, sizeLimit.cx),
                           std::clamp<LONG>(m_ptScroll.y, 0, sizeLimit.cy));
    // This comes before the bars are filled in, so that they receive the corrected m_ptScroll. If
    // the window grows from 300 to 500 over a total of 1000, a position of 700 drops to 500.
    if (ptClamped != m_ptScroll)
        ScrollToPosition(ptClamped);
    if (!m_hWnd)
        return;
    // A bar whose range is empty is hidden: the total fits on that axis.
    const SCROLLINFO infoHorz{0, sizeLimit.cx, static_cast<UINT>(m_pageDev.cx), m_ptScroll.x};
    const SCROLLINFO infoVert{0, sizeLimit.cy, static_cast<UINT>(m_pageDev.cy), m_ptScroll.y};
    ::SetScrollInfo(m_hWnd, SB_HORZ, &infoHorz, TRUE);
    ::SetScrollInfo(m_hWnd, SB_VERT, &infoVert, TRUE);
}

// Does no clamping: callers pass a point already inside the range. The position is stored even
// without a window, and UpdateBars hands it to the bars later.
void CScrollView::ScrollToPosition(POINT pt) {
    const CPoint ptOld = m_ptScroll;
    m_ptScroll = CPoint(pt.x, pt.y);
    if (!m_hWnd || ptOld == m_ptScroll)
        return;
    ::SetScrollPos(m_hWnd, SB_HORZ, m_ptScroll.x, TRUE);
    ::SetScrollPos(m_hWnd, SB_VERT, m_ptScroll.y, TRUE);
    ::ScrollWindow(m_hWnd, ptOld.x - m_ptScroll.x, ptOld.y - m_ptScroll.y, nullptr, nullptr);
}

BOOL CScrollView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                         const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    return CView::Create(lpszClassName, lpszWindowName, dwStyle | WS_HSCROLL | WS_VSCROLL, rect,
                         pParentWnd, nID, pContext);
}

LRESULT CScrollView::OnHScrollMessage(WPARAM wParam, LPARAM lParam) {
    OnScroll((SB_NONE << 8) | LOWORD(static_cast<DWORD>(wParam)), static_cast<UINT>(lParam));
    return 0;
}

// The vertical action goes in the high byte and SB_NONE in the low one, so SB_LINEDOWN (1) arrives
// as 0x01FF. The horizontal handler mirrors this with 0xFF01.
LRESULT CScrollView::OnVScrollMessage(WPARAM wParam, LPARAM lParam) {
    OnScroll((LOWORD(static_cast<DWORD>(wParam)) << 8) | SB_NONE, static_cast<UINT>(lParam));
    return 0;
}

LRESULT CScrollView::OnSizeMessage(WPARAM, LPARAM) {
    UpdateBars();
    return Default();
}

LRESULT CScrollView::OnMouseWheelMessage(WPARAM wParam, LPARAM) {
    const int nDelta = GET_WHEEL_DELTA_WPARAM(wParam);
    // A turn the other way starts afresh.
    if ((m_nWheelRest < 0) != (nDelta < 0))
        m_nWheelRest = 0;
    m_nWheelRest += nDelta * static_cast<int>(GetWheelScrollLines());
    const int nLines = m_nWheelRest / WHEEL_DELTA;
    m_nWheelRest -= nLines * WHEEL_DELTA;
    if (nLines != 0)
        OnScrollBy(CSize(0, -nLines * m_lineDev.cy));
    return 0;
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    pDC->SetMapMode(m_nMapMode);
    // A printed page starts at the list's origin; the view that prints moves it per page.
    if (pDC->IsPrinting())
        pDC->SetViewportOrg(0, 0);
    else
        pDC->SetViewportOrg(-m_ptScroll.x, -m_ptScroll.y);
    CView::OnPrepareDC(pDC, pInfo);
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
    const UINT nHorzAction = nScrollCode & 0xFF;
    const UINT nVertAction = (nScrollCode >> 8) & 0xFF;
    const CSize sizeLimit = GetScrollLimit();
    CPoint ptNew = m_ptScroll;
    if (nHorzAction != SB_NONE)
        ptNew.x =
            Scrolled(nHorzAction, nPos, m_ptScroll.x, m_pageDev.cx, m_lineDev.cx, sizeLimit.cx);
    if (nVertAction != SB_NONE)
        ptNew.y =
            Scrolled(nVertAction, nPos, m_ptScroll.y, m_pageDev.cy, m_lineDev.cy, sizeLimit.cy);
    return OnScrollBy(CSize(ptNew.x - m_ptScroll.x, ptNew.y - m_ptScroll.y), bDoScroll);
}

// Returns whether the clamped position differs from the present one. With bDoScroll FALSE it only
// answers that question and moves nothing.
BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
    const CSize sizeLimit = GetScrollLimit();
    const CPoint ptNew(std::clamp<LONG>(m_ptScroll.x + sizeScroll.cx, 0, sizeLimit.cx),
                       std::clamp<LONG>(m_ptScroll.y + sizeScroll.cy, 0, sizeLimit.cy));
    if (ptNew == m_ptScroll)
        return FALSE;
    if (bDoScroll) {
        ScrollToPosition(ptNew);
        // Paints the uncovered strip at once instead of leaving it until the message queue is
        // idle.
        if (m_hWnd)
            ::UpdateWindow(m_hWnd);
    }
    return TRUE;
}
