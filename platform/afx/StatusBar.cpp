#include "afx/StatusBar.h"

IMPLEMENT_DYNAMIC(CStatusBar, CWnd)

CStatusBar::CStatusBar() : m_arrPanes{CPane{0, CString()}} {}

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    if (nIDCount < 1)
        return FALSE;
    m_arrPanes.clear();
    for (int i = 0; i < nIDCount; ++i)
        m_arrPanes.push_back(CPane{lpIDArray[i], CString()});
    return TRUE;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_arrPanes[static_cast<size_t>(nIndex)].m_nID : 0;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL) {
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    CString& strText = m_arrPanes[static_cast<size_t>(nIndex)].m_strText;
    if (strText != lpszNewText)
        strText = lpszNewText;
    return TRUE;
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }

CString CStatusBar::GetPaneText(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_arrPanes[static_cast<size_t>(nIndex)].m_strText
                                              : CString();
}
