// The framework's document: the data of one open file, with its path, title and modified
// flag. Derived classes keep their own data and override Serialize and OnNewDocument.
#pragma once

#include "afx/CmdTarget.h"
#include "core/String.h"

class CArchive;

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

    // Releases the document's data; called when a new document starts over this object.
    virtual void DeleteContents();
    virtual BOOL OnNewDocument();

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified;
};
