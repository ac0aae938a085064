// The list view's tooltip: the host path of the file an entry names.
#include "view/TwinlyView.h"

#include "afx/ResourceLoad.h"
#include "dos/Find.h"
#include "dos/HostPath.h"
#include "engine/FileInfo.h"
#include "res/Resource.h"
#include "win/ToolTip.h"

#include <array>
#include <cctype>
#include <chrono>
#include <memory>
#include <string>

namespace {

// A tooltip is not worth waiting for: a drive that does not answer (a network drive's server
// stopped) gets a fifth of a second, no message is let through meanwhile, and the tooltip then
// says so.
constexpr std::chrono::milliseconds HOVER_WAIT{200};

// One look at a drive at a time: a look given up on waits on for the drive's server, and while
// it does, a hover on that drive says at once that the drive does not answer, without another
// thread left waiting for it.
CDosWait& HoverWait(char chDrive) {
    static std::array<std::unique_ptr<CDosWait>, 26> s_arrWaits;
    const auto nDrive =
        static_cast<std::size_t>(std::tolower(static_cast<unsigned char>(chDrive)) - 'a') %
        s_arrWaits.size();
    if (!s_arrWaits[nDrive]) {
        s_arrWaits[nDrive] = std::make_unique<CDosWait>();
        s_arrWaits[nDrive]->SetNoticed(HOVER_WAIT);
    }
    return *s_arrWaits[nDrive];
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
    CDosWait& wait = HoverWait(pInfo->m_strPath[0]);
    BOOL bFound = FALSE;
    if (!wait.IsLeftWaiting()) {
        wait.SetHandler(CDosWait::GiveUp, nullptr);
        bFound = CDosHostPathFinder(&wait).Find(pInfo->m_strPath + pInfo->m_strName,
                                                pInfo->GetFileId(), strHost);
    }
    if (bFound)
        strTip = strHost.c_str();
    else
        AfxLoadString(wait.HasGivenUp() ? IDS_DRIVE_NOT_ANSWERING : IDS_FILE_GONE, strTip);
    ShowToolTip(m_hWnd, point, strTip, rcLine);
}
