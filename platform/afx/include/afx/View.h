// The framework's view: the child window that shows a document. Painting prepares a device
// context (OnPrepareDC) and hands it to OnDraw; printing hands OnDraw the printer's context.
// Commands the view does not handle go on to its document. A view owns itself: it is deleted
// when its window goes.
#pragma once

#include "afx/Wnd.h"

class CDC;
class CDocument;
class CPrintInfo;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(CDocument* pDocument) { m_pDocument = pDocument; }

    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnInitialUpdate();
    // The document changed: by default the whole view is painted afresh.
    virtual void OnUpdate(CView* pSender);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

    CDocument* m_pDocument;
};
