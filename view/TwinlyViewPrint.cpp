// The list view's printing operations: a printed page is the band of the list's picture one
// printable height tall, drawn by OnDraw with the printer's metrics.
#include "view/TwinlyView.h"

#include "afx/Dc.h"
#include "afx/PrintInfo.h"
#include "doc/TwinlyDoc.h"

BOOL CTwinlyView::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}

void CTwinlyView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    OnPrepareDC(pDC, pInfo);
    TEXTMETRIC tm;
    pDC->GetTextMetrics(&tm);
    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    const long long nPageHeight = rcClip.bottom - rcClip.top;
    if (nPageHeight <= 0)
        return;
    // 64 bits: a long list at a high resolution passes 2^31 device units.
    const long long nListHeight =
        static_cast<long long>(GetDocument()->m_listDuplicates.GetCount()) * tm.tmHeight;
    const auto nPages = static_cast<UINT>(nListHeight / nPageHeight + 1);
    if (nPages < pInfo->GetMaxPage() || pInfo->GetMaxPage() == CPrintInfo::PAGE_COUNT_UNKNOWN)
        pInfo->SetMaxPage(nPages);
}

void CTwinlyView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    pDC->SetViewportOrg(0, static_cast<int>(pInfo->m_nCurPage - 1) * (rcClip.top - rcClip.bottom));
    OnDraw(pDC);
}

void CTwinlyView::OnEndPrinting(CDC*, CPrintInfo*) {}
