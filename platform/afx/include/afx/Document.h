// The framework's document: the data of one open file, with its path, title and modified
// flag, and the views that show it. Derived classes keep their own data and override
// Serialize and OnNewDocument. Commands a view does not handle go to its document and then
// to the document's template.
#pragma once

#include "afx/CmdTarget.h"
#include "core/ObList.h"
#include "core/String.h"

class CArchive;
class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCSTR lpszPathName);
    virtual BOOL IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // Releases the document's data; called when a new document starts over this object.
    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    // TRUE when the document may close: it is not modified (nothing asks about saving).
    virtual BOOL SaveModified();
    // The one gate of closing: a frame showing the document asks it before it closes, and
    // closes only on TRUE. The document's answer is SaveModified's.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);

    void AddView(CView* pView);
    void RemoveView(CView* pView);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CDocTemplate* m_pDocTemplate = nullptr;

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified;
    CObList m_viewList;
};
