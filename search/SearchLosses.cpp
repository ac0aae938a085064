#include "search/SearchLosses.h"

#include "afx/MessageBox.h"
#include "afx/ResourceLoad.h"
#include "res/Resource.h"

#include <algorithm>

namespace {

CString Number(int n) {
    CString str;
    str.Format("%d", n);
    return str;
}

// Lines nFirst to nEnd (excluded), one a line.
CString Lines(const std::vector<CString>& arrTexts, std::size_t nFirst, std::size_t nEnd) {
    CString strLines;
    for (std::size_t i = nFirst; i < nEnd; ++i) {
        if (i > nFirst)
            strLines += '\n';
        strLines += arrTexts[i];
    }
    return strLines;
}

} // namespace

void CSearchLosses::Add(const CSearchLoss& loss) {
    if (m_nCount++ < NAMED)
        m_arrTexts.push_back(loss.GetHostText());
}

void CSearchLosses::GetMessage(CString& strText, CString& strDetails) const {
    AfxFormatString1(strText, IDP_SEARCH_LOSSES, Number(m_nCount));
    const std::size_t nShown = std::min<std::size_t>(SHOWN, m_arrTexts.size());
    strText += "\n\n" + Lines(m_arrTexts, 0, nShown);
    strDetails.Empty();
    if (m_nCount <= SHOWN)
        return;
    CString strMore;
    AfxFormatString1(strMore, IDS_SEARCH_LOSSES_MORE, Number(m_nCount - SHOWN));
    strText += "\n\n" + strMore;
    strDetails = Lines(m_arrTexts, nShown, m_arrTexts.size());
    if (m_nCount > NAMED) {
        CString strUnnamed;
        AfxFormatString1(strUnnamed, IDS_SEARCH_LOSSES_UNNAMED, Number(m_nCount - NAMED));
        strDetails += "\n" + strUnnamed;
    }
}

void CSearchLosses::Report() const {
    if (m_nCount == 0)
        return;
    CString strText;
    CString strDetails;
    GetMessage(strText, strDetails);
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION, IDP_SEARCH_LOSSES, strDetails);
}
