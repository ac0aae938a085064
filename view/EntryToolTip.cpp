// The list view's tooltip: the host path of the file an entry names.
#include "view/TwinlyView.h"

#include "afx/ResourceLoad.h"
#include "dos/Find.h"
#include "dos/HostPath.h"
#include "engine/FileInfo.h"
#include "res/Resource.h"
#include "win/ToolTip.h"

#include <chrono>
#include <string>

namespace {

// A tooltip is not worth waiting for: a drive that does not answer (a network drive's server
// stopped) gets a fifth of a second, no message is let through meanwhile, and the tooltip then
// says so.
constexpr std::chrono::milliseconds HOVER_WAIT{200};

BOOL GiveUp(void*) {
    return FALSE;
}

} // namespace

void CTwinlyView::OnMouseHover(UINT, CPoint point) {
    CRect rcLine;
    const CFileInfo* pInfo = EntryAt(point, &rcLine);
    if (!pInfo)
        return;
    // Resolved afresh each time, as a delete would resolve it.
    std::string strHost;
    CString strTip;
    CDosWait wait(GiveUp, nullptr);
    wait.SetNoticed(HOVER_WAIT);
    const BOOL bFound = CDosHostPathFinder(&wait).Find(pInfo->m_strPath + pInfo->m_strName,
                                                       pInfo->GetFileId(), strHost);
    if (bFound)
        strTip = strHost.c_str();
    else
        AfxLoadString(wait.HasGivenUp() ? IDS_DRIVE_NOT_ANSWERING : IDS_FILE_GONE, strTip);
    ShowToolTip(m_hWnd, point, strTip, rcLine);
}
