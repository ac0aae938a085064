/*
 * Ties a view window to its document and drives its painting. Creation adds the view to the
 * document named in the create context, and destruction removes it. Painting runs OnPrepareDC and
 * then OnDraw, and commands the view does not handle pass to the document.
 */
#include "afx/View.h"

#include "afx/Dc.h"
#include "afx/Document.h"
#include "afx/FrameWnd.h"
#include "afx/PrintInfo.h"
#include "win/WindowDisplay.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_MESSAGE(WM_PAINT, OnPaintMessage)
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() : m_pDocument(nullptr) {}

CView::~CView() {
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The cast is unchecked: whoever creates a view must pass a CCreateContext or null as the
    // parameter.
    const auto* pContext = static_cast<const CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (pContext && pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(this);
    ::SetWindowBkColor(m_hWnd, RGB(255, 255, 255));
    return 0;
}

LRESULT CView::OnPaintMessage(WPARAM, LPARAM) {
    CPaintDC dc(this);
    if (dc.m_hDC) {
        OnPrepareDC(&dc);
        OnDraw(&dc);
    }
    return 0;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

void CView::PostNcDestroy() {
    // The view frees itself after its window is gone, so it must be allocated with new and not
    // touched afterwards.
    delete this;
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr);
}

void CView::OnUpdate(CView*) {
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
    // With an unknown page count only page 1 prints: page 2 clears the flag, which ends the loop
    // in OnFilePrint.
    if (pInfo)
        pInfo->m_bContinuePrinting =
            pInfo->GetMaxPage() != CPrintInfo::PAGE_COUNT_UNKNOWN || pInfo->m_nCurPage == 1;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
