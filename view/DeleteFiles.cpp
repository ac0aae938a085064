// The Delete Files command of the list view.
#include "view/TwinlyView.h"

#include "afx/MessageBox.h"
#include "afx/StatusBar.h"
#include "afx/WinApp.h"
#include "core/AnsiString.h"
#include "doc/TwinlyDoc.h"
#include "dos/DosWait.h"
#include "dos/HostPath.h"
#include "dos/Remove.h"
#include "engine/FileInfo.h"
#include "frame/MainFrame.h"
#include "res/Resource.h"
#include "view/DeleteFileDlg.h"
#include "win/Keyboard.h"
#include "win/MessageQueue.h"
#include "win/WindowDisplay.h"

#include <string>
#include <vector>

namespace {

// Writes into the string's own buffer, so GetBuffer and ReleaseBuffer must stay paired around the
// change.
void LowerInPlace(CString& str) {
    AnsiLower(str.GetBuffer(0));
    str.ReleaseBuffer();
}

// While a drive keeps the delete of one file waiting: after a quarter of a second the status
// line says so, Esc stops waiting for that file, and a close asked for meanwhile stops it too
// and closes once the command is over. The window goes on painting; other keys are dropped, and
// the rest of the input waits for the command's end, which nothing may change under it.
class CDeleteWait {
public:
    explicit CDeleteWait(const CString& strPath) : m_strPath(strPath) {
        m_wait.SetHandler(OnWaiting, this);
    }
    ~CDeleteWait() {
        if (m_pStatusBar)
            m_pStatusBar->SetPaneText(0, m_strStatus, TRUE);
    }
    CDeleteWait(const CDeleteWait&) = delete;
    CDeleteWait& operator=(const CDeleteWait&) = delete;

    CDosWait* Get() { return &m_wait; }
    BOOL IsCloseAsked() const { return m_bCloseAsked; }

private:
    static BOOL OnWaiting(void* pContext) {
        auto* pThis = static_cast<CDeleteWait*>(pContext);
        if (!pThis->m_pStatusBar) {
            auto* pFrame = static_cast<CMainFrame*>(AfxGetApp()->m_pMainWnd);
            pThis->m_pStatusBar = &pFrame->m_wndStatusBar;
            pThis->m_strStatus = pThis->m_pStatusBar->GetPaneText(0);
            pThis->m_pStatusBar->SetPaneText(
                0, "Waiting for the drive of " + pThis->m_strPath + " (Esc stops waiting)", TRUE);
        }
        MSG msg;
        if (PeekMessage(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
            pThis->m_bCloseAsked = TRUE;
            return FALSE;
        }
        while (PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
            if (msg.wParam == VK_ESCAPE)
                return FALSE;
        }
        return TRUE;
    }

    CString m_strPath;
    CDosWait m_wait;
    CStatusBar* m_pStatusBar = nullptr; // once the wait has been noticed
    CString m_strStatus;                // what the status line said before
    BOOL m_bCloseAsked = FALSE;
};

// What removals given up on earlier could not put back, said once.
void SayLeftAside() {
    std::vector<std::string> arrLeft;
    DosTakeLeftAside(arrLeft);
    if (arrLeft.empty())
        return;
    CString strMessage = "A file whose drive did not answer in time could not be put back "
                         "under its name after all:";
    for (const std::string& strLeft : arrLeft)
        strMessage += "\n" + CString(strLeft.c_str());
    AfxMessageBox(strMessage, MB_ICONINFORMATION);
}

} // namespace

void CTwinlyView::OnFileDeleteFiles() {
    CTwinlyDoc* pDoc = GetDocument();
    BOOL bYesToAll = FALSE;
    BOOL bCloseAsked = FALSE;
    SayLeftAside();
    for (POSITION pos = pDoc->m_listDuplicates.GetHeadPosition(); pos;) {
        const POSITION posEntry = pos;
        auto* pInfo = static_cast<CFileInfo*>(pDoc->m_listDuplicates.GetNext(pos));
        if (!pInfo->m_bHighlighted)
            continue;
        LowerInPlace(pInfo->m_strPath);
        LowerInPlace(pInfo->m_strName);
        const CString strFullPath = pInfo->m_strPath + pInfo->m_strName;
        int nAnswer = IDYES;
        if (!bYesToAll) {
            CDeleteFileDlg dlg;
            dlg.m_strFileName = strFullPath;
            dlg.m_bCopyPasses = pInfo->GetFileId().TellsFromCopy() ? FALSE : TRUE;
            // Only a help to the user: a drive that does not answer at once shows none.
            std::string strHost;
            CDosWait hostWait(CDosWait::GiveUp, nullptr);
            if (CDosHostPathFinder(&hostWait).Find(strFullPath, pInfo->GetFileId(), strHost))
                dlg.m_strHostPath = strHost.c_str();
            nAnswer = dlg.DoModal();
        }
        if (nAnswer == IDCANCEL)
            break;
        if (nAnswer == IDC_YES_TO_ALL)
            bYesToAll = TRUE;
        if (nAnswer != IDYES && !bYesToAll)
            continue;
        // The DOS layer resolves the path afresh and deletes the file there only when it is
        // the one the search listed.
        std::string strLeftAt;
        int nRemoved = -1;
        {
            // The status line is the list's again before anything is said.
            CDeleteWait wait(strFullPath);
            nRemoved = DosRemove(pInfo->m_strPath + pInfo->m_strName, pInfo->GetFileId(),
                                 &strLeftAt, wait.Get());
            bCloseAsked = wait.IsCloseAsked();
        }
        if (nRemoved == DOS_REMOVE_NOT_ANSWERING) {
            AfxMessageBox("The drive of this file does not answer, and Twinscan stopped waiting "
                          "for it:\n" +
                              strFullPath +
                              "\nThe file stays as it was, unless the drive still deletes it "
                              "once it answers.",
                          MB_ICONINFORMATION);
            if (bCloseAsked)
                break;
            continue;
        }
        if (nRemoved != 0) {
            CString strMessage = "This is a read-only file or file not found:\n" + strFullPath;
            // The file found there was moved aside to be checked, was not the listed one, and
            // could not go back under its name.
            if (!strLeftAt.empty())
                strMessage = "The file found at this path is not the one listed and could not be "
                             "put back:\n" +
                             strFullPath + "\nIt is now\n" + CString(strLeftAt.c_str());
            AfxMessageBox(strMessage, MB_ICONINFORMATION);
            continue;
        }
        pDoc->RemoveListed(posEntry);
        --pDoc->m_nHighlighted;
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    SayLeftAside();
    if (bCloseAsked)
        AfxGetApp()->m_pMainWnd->PostMessage(WM_CLOSE);
}
