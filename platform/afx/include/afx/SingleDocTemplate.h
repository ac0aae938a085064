// The document template of programs with exactly one document (afx/DocTemplate.h): it makes
// the document, the main frame and its view once, and New starts the document afresh.
#pragma once

#include "afx/DocTemplate.h"
#include "win/WinTypes.h"

class CFrameWnd;

class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                       CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;

    // A file read into the document replaces nothing when it cannot even be opened; one that
    // began to be read and failed leaves a new document (its title and path forgotten).
    CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    CDocument* GetOnlyDocument() const override { return m_pOnlyDoc; }

private:
    CDocument* StartOver(CDocument* pDoc);
    // The frame of the template's resources, showing a view of pDoc; nullptr when its window
    // could not be made.
    CFrameWnd* CreateNewFrame(CDocument* pDoc);

    CDocument* m_pOnlyDoc = nullptr;
    HWND m_hWndFrame = nullptr;
};
