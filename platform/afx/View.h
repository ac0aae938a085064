// The framework's view: the child window that shows a document. Painting prepares a device
// context (OnPrepareDC) and hands it to OnDraw; printing hands OnDraw the printer's context.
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
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);

protected:
    CDocument* m_pDocument;
};
