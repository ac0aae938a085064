// Document templates tie a document class, a frame class and a view class to the resources of
// one id. Its string resource holds newline-separated fields: the frame's title, the name new
// documents get, the new-file type name, then the filter and registration fields.
#pragma once

#include "afx/CmdTarget.h"
#include "core/String.h"
#include "win/WinTypes.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                 CRuntimeClass* pViewClass);
    ~CDocTemplate() override;

    // FALSE (and an empty string) when the field is missing or empty.
    BOOL GetDocString(CString& rString, DocStringIndex index) const;
    // nullptr opens a new, empty document; a path reads that file into the document. nullptr
    // back when it could not be made or read.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    // The template's document when it holds exactly one; nullptr otherwise.
    virtual CDocument* GetOnlyDocument() const = 0;
    // The document name field, or the framework's "Untitled" when that is empty.
    virtual void SetDefaultTitle(CDocument* pDocument);

protected:
    CFrameWnd* CreateNewFrame(CDocument* pDoc);

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
};

// A template for programs with exactly one document, made once and started afresh by New.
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

    CDocument* m_pOnlyDoc = nullptr;
    HWND m_hWndFrame = nullptr;
};
