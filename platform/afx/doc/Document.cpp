#include "afx/Document.h"

#include "afx/AfxRes.h"
#include "afx/DocTemplate.h"
#include "afx/DocumentHost.h"
#include "afx/SaveLoadMessage.h"
#include "core/AnsiString.h"
#include "core/Archive.h"
#include "core/File.h"
#include "core/SaveFile.h"

#include <cstdio>
#include <new>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

// The characters a proposed name stops before: they cannot stand in a DOS file name.
constexpr LPCSTR NAME_STOPS = " #%;/\\";
constexpr int PROPOSED_NAME_LENGTH = 8;
constexpr int SAVE_BUFFER_SIZE = 64 * 1024;

// Runs one archive pass; what it throws, a framework exception or running out of memory (null),
// goes to fnFail, whose answer is the pass's.
template <class TWork, class TFail> BOOL RunArchivePass(TWork fnWork, TFail fnFail) {
    try {
        fnWork();
    } catch (const CException& e) {
        return fnFail(&e);
    } catch (const std::bad_alloc&) {
        return fnFail(nullptr);
    }
    return TRUE;
}

} // namespace

CDocument::CDocument() : m_bModified(FALSE) {}

CDocument::~CDocument() {
    for (CDocObserver* pView : m_arrViews)
        pView->SetDocument(nullptr);
}

void CDocument::SetTitle(LPCSTR lpszTitle) {
    m_strTitle = lpszTitle;
}

void CDocument::SetPathName(LPCSTR lpszPathName) {
    m_strPathName = lpszPathName;
    CString strTitle = m_strPathName.Mid(m_strPathName.ReverseFind('/') + 1);
    AnsiUpper(strTitle.GetBuffer(strTitle.GetLength()));
    strTitle.ReleaseBuffer();
    SetTitle(strTitle);
    if (CDocumentHost* pHost = AfxGetDocumentHost())
        pHost->AddToRecentFileList(lpszPathName);
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

CString CDocument::GetProposedFileName() const {
    CString strName = m_strTitle.Left(PROPOSED_NAME_LENGTH);
    for (int i = 0; i < strName.GetLength(); ++i) {
        for (LPCSTR p = NAME_STOPS; *p; ++p) {
            if (strName[i] == *p)
                return strName.Left(i);
        }
    }
    CString strExt;
    if (m_pDocTemplate && m_pDocTemplate->GetDocString(strExt, CDocTemplate::filterExt))
        strName += strExt;
    return strName;
}

BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace) {
    CString strNewName = lpszPathName ? lpszPathName : "";
    if (strNewName.IsEmpty()) {
        strNewName = m_strPathName.IsEmpty() ? GetProposedFileName() : m_strPathName;
        CDocumentHost* pHost = AfxGetDocumentHost();
        if (!pHost || !pHost->DoPromptSaveName(strNewName, m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(strNewName))
        return FALSE;
    if (bReplace)
        SetPathName(strNewName);
    return TRUE;
}

void CDocument::OnFileSave() {
    CFileStatus status;
    const bool bUsablePath = !m_strPathName.IsEmpty() && CFile::GetStatus(m_strPathName, status) &&
                             !(status.m_attribute & (CFile::readOnly | CFile::directory));
    DoSave(bUsablePath ? static_cast<LPCSTR>(m_strPathName) : nullptr);
}

void CDocument::OnFileSaveAs() {
    DoSave(nullptr);
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName) {
    CWaitCursor wait;
    CSaveFile file;
    CFileException fileError;
    if (!file.OpenTarget(lpszPathName, &fileError)) {
        ReportSaveLoadException(lpszPathName, &fileError, TRUE, AFX_IDP_INVALID_FILENAME);
        return FALSE;
    }
    const auto Fail = [&](const CException* pException) {
        file.Abort();
        ReportSaveLoadException(lpszPathName, pException, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    };
    const BOOL bWritten = RunArchivePass(
        [&] {
            // A larger buffer than the archive's 512 bytes: the bytes are the same, the writes
            // fewer.
            CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, SAVE_BUFFER_SIZE);
            Serialize(ar);
            ar.Close();
            file.Commit();
        },
        Fail);
    if (!bWritten)
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName) {
    CWaitCursor wait;
    CFile file;
    CFileException fileError;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fileError)) {
        ReportSaveLoadException(lpszPathName, &fileError, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(TRUE); // until the whole file has been read
    const auto Fail = [&](const CException* pException) {
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(lpszPathName, pException, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    };
    const BOOL bRead = RunArchivePass(
        [&] {
            CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
            Serialize(ar);
            ar.Close();
            file.Close();
        },
        Fail);
    if (!bRead)
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCSTR lpszPathName, const CException* pException,
                                        BOOL bSaving, UINT nIDPDefault) {
    const CSaveLoadMessage message =
        AfxGetSaveLoadMessage(pException, bSaving, lpszPathName, nIDPDefault);
    if (CDocumentHost* pHost = AfxGetDocumentHost()) {
        pHost->ReportSaveLoadMessage(message.m_strText, message.m_nIDHelp);
        return;
    }
    // A program without a host and without an override of its own still says what went wrong.
    std::fprintf(stderr, "%s\n", static_cast<LPCSTR>(message.m_strText));
}

BOOL CDocument::SaveModified() {
    return !IsModified();
}

BOOL CDocument::CanCloseFrame(CFrameWnd*) {
    return SaveModified();
}

void CDocument::AddView(CDocObserver* pView) {
    m_arrViews.push_back(pView);
    pView->SetDocument(this);
}

void CDocument::RemoveView(CDocObserver* pView) {
    std::erase(m_arrViews, pView);
    pView->SetDocument(nullptr);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
