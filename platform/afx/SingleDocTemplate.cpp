#include "afx/SingleDocTemplate.h"

#include "afx/AfxRes.h"
#include "afx/Document.h"
#include "afx/FrameWnd.h"
#include "afx/MessageBox.h"
#include "afx/WinApp.h"
#include "win/WindowDisplay.h"

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CFrameWnd* CSingleDocTemplate::CreateNewFrame(CDocument* pDoc) {
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = this;
    auto* pFrame = static_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
    if (!pFrame)
        return nullptr;
    // A frame owns itself once its window exists, and its window is made with the framework's
    // own class, so a failure comes from the window's creation, whose end deleted the frame.
    if (!pFrame->LoadFrame(m_nIDResource, DWORD{WS_OVERLAPPEDWINDOW} | DWORD{FWS_ADDTOTITLE},
                           nullptr, &context))
        return nullptr;
    return pFrame;
}

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass,
                                       CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    delete m_pOnlyDoc;
}

CDocument* CSingleDocTemplate::StartOver(CDocument* pDoc) {
    SetDefaultTitle(pDoc);
    return pDoc->OnNewDocument() ? pDoc : nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
    if (m_pOnlyDoc) {
        if (lpszPathName && !m_pOnlyDoc->OnOpenDocument(lpszPathName)) {
            if (m_pOnlyDoc->IsModified())
                StartOver(m_pOnlyDoc);
            return nullptr;
        }
        if (lpszPathName)
            m_pOnlyDoc->SetPathName(lpszPathName);
        else if (!StartOver(m_pOnlyDoc))
            return nullptr;
        // The frame may have gone with its window already.
        if (auto* pFrame = static_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_hWndFrame)))
            pFrame->InitialUpdateFrame(m_pOnlyDoc, FALSE, SW_SHOW);
        return m_pOnlyDoc;
    }
    if (lpszPathName)
        return nullptr; // a file is read into the document that start-up made
    auto* pDoc = static_cast<CDocument*>(m_pDocClass->CreateObject());
    if (!pDoc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    pDoc->m_pDocTemplate = this;
    CFrameWnd* pFrame = CreateNewFrame(pDoc);
    if (!pFrame) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        delete pDoc;
        return nullptr;
    }
    SetDefaultTitle(pDoc);
    if (!pDoc->OnNewDocument()) {
        pFrame->DestroyWindow();
        delete pDoc;
        return nullptr;
    }
    m_pOnlyDoc = pDoc;
    m_hWndFrame = pFrame->GetSafeHwnd();
    CWinApp* pApp = AfxGetApp();
    if (pApp)
        pApp->m_pMainWnd = pFrame;
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible, pApp ? pApp->m_nCmdShow : SW_SHOW);
    return pDoc;
}
