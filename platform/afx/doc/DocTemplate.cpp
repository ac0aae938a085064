#include "afx/DocTemplate.h"

#include "afx/AfxRes.h"
#include "afx/Document.h"
#include "afx/ResourceLoad.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {
    AfxLoadString(nIDResource, m_strDocStrings);
}

CDocTemplate::~CDocTemplate() = default;

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    rString = NewlineField(m_strDocStrings, index);
    return !rString.IsEmpty();
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString strTitle;
    if (!GetDocString(strTitle, docName))
        AfxLoadString(AFX_IDS_UNTITLED, strTitle);
    pDocument->SetTitle(strTitle);
}
