#include "afx/View.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

CView::CView() : m_pDocument(nullptr) {}

CView::~CView() = default;

void CView::OnInitialUpdate() {}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}
