// The Delete Files command of the list view.
#include "view/TwinlyView.h"

#include "afx/MessageBox.h"
#include "core/AnsiString.h"
#include "doc/TwinlyDoc.h"
#include "dos/HostPath.h"
#include "dos/Remove.h"
#include "engine/FileInfo.h"
#include "res/Resource.h"
#include "view/DeleteFileDlg.h"
#include "win/WindowDisplay.h"

#include <string>

namespace {

void LowerInPlace(CString& str) {
    AnsiLower(str.GetBuffer(0));
    str.ReleaseBuffer();
}

} // namespace

void CTwinlyView::OnFileDeleteFiles() {
    CTwinlyDoc* pDoc = GetDocument();
    BOOL bYesToAll = FALSE;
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
            std::string strHost;
            if (CDosHostPathFinder().Find(strFullPath, pInfo->GetFileId(), strHost))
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
        if (DosRemove(pInfo->m_strPath + pInfo->m_strName, pInfo->GetFileId(), &strLeftAt) != 0) {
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
}
