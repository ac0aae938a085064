// A view larger than its window: it keeps a total size, a page and a line amount and the
// scroll position, shows the scroll bars while the total does not fit the client area, and
// shifts the device context's origin by the position before every draw on the screen.
#pragma once

#include "afx/Geometry.h"
#include "afx/View.h"
#include "win/WindowDisplay.h"

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView();
    ~CScrollView() override;

    // A zero page or line size: a page is a tenth of the total, a line a tenth of the page.
    static const CSize sizeDefault;

    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CPoint GetScrollPosition() const { return m_ptScroll; }
    CSize GetTotalSize() const { return m_totalLog; }
    CSize GetPageSize() const { return m_pageDev; }
    CSize GetLineSize() const { return m_lineDev; }
    void ScrollToPosition(POINT pt);

    // The window gets both scroll bars; each shows while the total does not fit.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    // nScrollCode: the horizontal bar's action in the low byte, the vertical bar's in the high
    // byte, 0xFF for none. FALSE when nothing moved (or would move, without bDoScroll).
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

    // The size of the client area the bars are measured against; the window's, where one
    // exists.
    CSize GetClientSize() const;

protected:
    LRESULT OnHScrollMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSizeMessage(WPARAM wParam, LPARAM lParam);
    // The wheel scrolls by the desktop's lines a notch, each a line of the vertical scroll
    // size; finer turns add up until they make whole lines.
    LRESULT OnMouseWheelMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // Where the position may go on each axis: 0 while the total fits.
    CSize GetScrollLimit() const;
    void UpdateBars();

    int m_nMapMode;
    CSize m_totalLog;
    CSize m_pageDev;
    CSize m_lineDev;
    CPoint m_ptScroll;
    // The turn not yet scrolled, in WHEEL_DELTA units times lines a notch.
    int m_nWheelRest = 0;
};
