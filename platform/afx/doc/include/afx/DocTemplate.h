// Document templates tie a document class, a frame class and a view class to the resources of
// one id. Its string resource holds newline-separated fields: the frame's title, the name new
// documents get, the new-file type name, then the filter and registration fields. Here is the
// template's data, which a document asks for (its file extension, its default title); the
// kinds that make frames and views are the window part's (afx/SingleDocTemplate.h).
#pragma once

#include "afx/CmdTarget.h"
#include "core/String.h"

class CDocument;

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
    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
};
