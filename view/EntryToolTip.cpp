// The list view's tooltip: the host path of the file an entry names.
#include "view/TwinlyView.h"

#include "afx/ResourceLoad.h"
#include "dos/HostPath.h"
#include "engine/FileInfo.h"
#include "res/Resource.h"
#include "win/ToolTip.h"

#include <string>

void CTwinlyView::OnMouseHover(UINT, CPoint point) {
    CRect rcLine;
    const CFileInfo* pInfo = EntryAt(point, &rcLine);
    if (!pInfo)
        return;
    // Resolved afresh each time, as a delete would resolve it.
    std::string strHost;
    CString strTip;
    if (CDosHostPathFinder().Find(pInfo->m_strPath + pInfo->m_strName, pInfo->GetFileId(), strHost))
        strTip = strHost.c_str();
    else
        AfxLoadString(IDS_FILE_GONE, strTip);
    ShowToolTip(m_hWnd, point, strTip, rcLine);
}
