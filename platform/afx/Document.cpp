#include "afx/Document.h"

#include "afx/DocTemplate.h"
#include "afx/View.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::CDocument() : m_bModified(FALSE) {}

// The views may outlive the document, so each loses its pointer to it. RemoveView is not used
// here, as it would change the list during the walk.
CDocument::~CDocument() {
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;)
        static_cast<CView*>(m_viewList.GetNext(pos))->SetDocument(nullptr);
}

void CDocument::SetTitle(LPCSTR lpszTitle) {
    m_strTitle = lpszTitle;
}

void CDocument::SetPathName(LPCSTR lpszPathName) {
    m_strPathName = lpszPathName;
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Tells whether the document may be given up. A modified one refuses, and through CanCloseFrame it
// also keeps its window from closing.
BOOL CDocument::SaveModified() {
    return !IsModified();
}

BOOL CDocument::CanCloseFrame(CFrameWnd*) {
    return SaveModified();
}

// The list entry and the view's pointer back are set together; the list does not own the view.
void CDocument::AddView(CView* pView) {
    m_viewList.AddTail(pView);
    pView->SetDocument(this);
}

void CDocument::RemoveView(CView* pView) {
    // A view that is not in the list is still cut loose from the document below.
    if (POSITION pos = m_viewList.Find(pView))
        m_viewList.RemoveAt(pos);
    pView->SetDocument(nullptr);
}

// The document's own handlers come before the template's. FALSE means that neither took the
// command and the caller may try elsewhere.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
