// The framework's view: the child window that shows a document. Painting prepares a device
// context (OnPrepareDC) and hands it to OnDraw; printing hands OnDraw the printer's context.
// Commands the view does not handle go on to its document. A view owns itself: it is deleted
// when its window goes. The framework's print command (OnFilePrint, in ViewPrint.cpp) runs the
// Print dialog and the page loop through the view's four printing operations.
#pragma once

#include "afx/Document.h"
#include "afx/Wnd.h"

class CDC;
class CPrintInfo;

class CView : public CWnd, public CDocObserver {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(CDocument* pDocument) override { m_pDocument = pDocument; }

    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnInitialUpdate();
    // The document changed: by default the whole view is painted afresh.
    virtual void OnUpdate(CView* pSender);
    // With print information: the job goes on only while its page count is known, or for
    // its first page.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);

    // FALSE ends the print command with nothing printed; the view's version shows the Print
    // dialog (DoPreparePrinting).
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    // The printer's context is ready; the job has not started. Sets the page count.
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    // Prints page pInfo->m_nCurPage; the view's version draws the view.
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // Shows the Print dialog with From and To preset to the job's page limits and takes the
    // printer's context from it; FALSE when the user cancels.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // The framework's handler of ID_FILE_PRINT, for the program's message map to name.
    void OnFilePrint();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

    CDocument* m_pDocument;
};
