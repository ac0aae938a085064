// The application's side of documents on disk: the file dialogs and File Open.
#include "afx/WinApp.h"

#include "afx/AfxRes.h"
#include "afx/Dialog.h"
#include "afx/DocTemplate.h"
#include "afx/Document.h"
#include "afx/ResourceLoad.h"
#include "afx/Wnd.h"
#include "win/CommonDialogs.h"
#include "win/WindowDisplay.h"

#include <climits>
#include <cstdlib>

namespace {

constexpr int PATH_BUFFER = PATH_MAX;

// The Help button asks for the dialog's own topic, as F1 in the framework's dialogs does.
UINT AskForDialogHelp(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message != HELPMSG)
        return 0;
    AfxDialogHelp(static_cast<UINT>(reinterpret_cast<const OPENFILENAME*>(lParam)->lCustData));
    return 1;
}

// The host's full path of a file that exists: links and "." resolved, so one file has one
// text. Letter case counts, as it does in the host's names.
CString FullPath(LPCSTR lpszFileName) {
    char szFull[PATH_BUFFER];
    return ::realpath(lpszFileName, szFull) ? CString(szFull) : CString(lpszFileName);
}

} // namespace

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                               BOOL bOpenFileDialog, CDocTemplate*) {
    CString strTitle;
    AfxLoadString(nIDSTitle, strTitle);
    // The one type, "All Files (*.*)" with its pattern; the template names no others.
    CString strFilter;
    AfxLoadString(AFX_IDS_ALLFILTER, strFilter);
    strFilter += '\n';
    strFilter += "*.*";
    strFilter += '\n';
    for (LPSTR p = strFilter.GetBuffer(strFilter.GetLength()); *p; ++p) {
        if (*p == '\n')
            *p = '\0';
    }
    const int nFilterLength = strFilter.GetLength();
    OPENFILENAME ofn;
    ofn.hwndOwner = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    ofn.lpstrFilter = strFilter;
    ofn.lpstrFile = fileName.GetBuffer(PATH_BUFFER);
    ofn.nMaxFile = PATH_BUFFER;
    ofn.lpstrTitle = strTitle;
    ofn.Flags = lFlags | OFN_SHOWHELP | OFN_ENABLEHOOK;
    ofn.lCustData = bOpenFileDialog ? AFX_IDD_FILEOPEN : AFX_IDD_FILESAVE;
    ofn.lpfnHook = AskForDialogHelp;
    const BOOL bResult = bOpenFileDialog ? ::GetOpenFileName(&ofn) : ::GetSaveFileName(&ofn);
    fileName.ReleaseBuffer();
    strFilter.ReleaseBuffer(nFilterLength);
    return bResult;
}

BOOL CWinApp::DoPromptSaveName(CString& strName, CDocTemplate* pTemplate) {
    return DoPromptFileName(strName, AFX_IDS_SAVEFILE,
                            OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT, FALSE,
                            pTemplate);
}

void CWinApp::OnFileOpen() {
    CString strNewName;
    if (!DoPromptFileName(strNewName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE,
                          nullptr))
        return;
    OpenDocumentFile(strNewName);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName) {
    CDocTemplate* pTemplate = GetFirstDocTemplate();
    if (!pTemplate)
        return nullptr;
    const CString strPath = FullPath(lpszFileName);
    if (CDocument* pDoc = pTemplate->GetOnlyDocument(); pDoc && pDoc->GetPathName() == strPath) {
        if (m_pMainWnd)
            ::BringWindowToTop(m_pMainWnd->GetSafeHwnd());
        return pDoc;
    }
    return pTemplate->OpenDocumentFile(strPath);
}
