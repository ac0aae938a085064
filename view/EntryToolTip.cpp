// The list view's tooltip: the host path of the file an entry names.
#include "view/TwinlyView.h"

#include "afx/ResourceLoad.h"
#include "dos/Find.h"
#include "dos/HostPath.h"
#include "engine/FileInfo.h"
#include "res/Resource.h"
#include "win/ToolTip.h"

#include <string>

namespace {

// A tooltip is not worth waiting for: a drive that does not answer (a network drive's server
// stopped) gets a few tenths of a second, no message is let through meanwhile, and the tooltip
// then says so.
constexpr int HOVER_WAIT_SLICES = 20;

struct CHoverWait {
    int m_nSlices = 0;
    bool m_bGivenUp = false;

    static BOOL OnWaiting(void* pContext) {
        auto* pThis = static_cast<CHoverWait*>(pContext);
        pThis->m_bGivenUp = ++pThis->m_nSlices >= HOVER_WAIT_SLICES;
        return !pThis->m_bGivenUp;
    }
};

} // namespace

void CTwinlyView::OnMouseHover(UINT, CPoint point) {
    CRect rcLine;
    const CFileInfo* pInfo = EntryAt(point, &rcLine);
    if (!pInfo)
        return;
    // Resolved afresh each time, as a delete would resolve it.
    std::string strHost;
    CString strTip;
    CHoverWait wait;
    DosSetWaitHandler(CHoverWait::OnWaiting, &wait);
    const BOOL bFound =
        CDosHostPathFinder().Find(pInfo->m_strPath + pInfo->m_strName, pInfo->GetFileId(), strHost);
    DosSetWaitHandler(nullptr, nullptr);
    if (bFound)
        strTip = strHost.c_str();
    else
        AfxLoadString(wait.m_bGivenUp ? IDS_DRIVE_NOT_ANSWERING : IDS_FILE_GONE, strTip);
    ShowToolTip(m_hWnd, point, strTip, rcLine);
}
