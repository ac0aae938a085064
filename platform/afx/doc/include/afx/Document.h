// The framework's document: the data of one open file, with its path, title and modified
// flag, and the views that show it. Derived classes keep their own data and override
// Serialize and OnNewDocument. Commands a view does not handle go to its document and then
// to the document's template.
//
// Saving and opening: Save (OnFileSave) writes to the document's own path when that file may
// be read and written, else it is Save As (OnFileSaveAs), which asks for a name. Every failure
// of a save or an open reaches the user as one message (ReportSaveLoadException), and a save
// that fails leaves the file on disk as it was (core/SaveFile.h). The dialog, the message box
// and the wait cursor are the document host's (afx/DocumentHost.h): the document itself knows
// no window, and the frames and views that show it are only names to it.
#pragma once

#include "afx/CmdTarget.h"
#include "core/Exception.h"
#include "core/String.h"

#include <vector>

class CArchive;
class CDocTemplate;
class CDocument;
class CFrameWnd;

// What shows a document, as the document sees it: the window part's views. The document
// tells each of them which document it shows, and that it shows none once the document goes
// first.
class CDocObserver {
public:
    virtual void SetDocument(CDocument* pDocument) = 0;

protected:
    ~CDocObserver() = default;
};

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // The document takes the path: its title becomes the file's name in upper case, and the
    // path goes first in the host's recent-file list.
    virtual void SetPathName(LPCSTR lpszPathName);
    virtual BOOL IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // Releases the document's data; called when a new document starts over this object.
    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize. On failure the user has been told; the document is
    // marked modified when reading had begun, since its contents can no longer be trusted.
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    // Writes the document through Serialize; on failure the user has been told and the file
    // of that name is as it was before.
    virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
    // The one message of a failed save or open, through the document host or else on standard
    // error; pException nullptr for a failure that is no file or archive exception (lack of
    // memory).
    virtual void ReportSaveLoadException(LPCSTR lpszPathName, const CException* pException,
                                         BOOL bSaving, UINT nIDPDefault);
    // TRUE when the document may close: it is not modified (nothing asks about saving).
    virtual BOOL SaveModified();
    // The one gate of closing: a frame showing the document asks it before it closes, and
    // closes only on TRUE. The document's answer is SaveModified's.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);

    void AddView(CDocObserver* pView);
    void RemoveView(CDocObserver* pView);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CDocTemplate* m_pDocTemplate = nullptr;

    void OnFileSave();
    void OnFileSaveAs();

protected:
    DECLARE_MESSAGE_MAP()

    // lpszPathName nullptr asks the host for the name (the Save As dialog), proposing the path
    // or a name made from the title; without a host nothing is saved. bReplace: the document
    // takes the path on success.
    virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);
    // What Save As offers when the document has no path yet.
    CString GetProposedFileName() const;

    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified;
    std::vector<CDocObserver*> m_arrViews;
};
