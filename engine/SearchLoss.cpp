#include "engine/SearchLoss.h"

#include <cerrno>
#include <cstring>

CString CSearchLoss::GetText() const {
    CString strPath(m_strPath);
    strPath.MakeUpper();
    CString strText;
    if (m_eKind == unreadDirectory) {
        strText.Format("%s\\: not read: %s", static_cast<LPCSTR>(strPath), std::strerror(m_nError));
        return strText;
    }
    strText.Format("%s: not listed: %s", static_cast<LPCSTR>(strPath),
                   m_nError == ENOENT ? "gone since the search found it" : std::strerror(m_nError));
    return strText;
}

CString CSearchLoss::GetHostText() const {
    if (m_strHostPath.IsEmpty() || m_eKind != unreadDirectory)
        return GetText();
    CString strText;
    strText.Format("%s: not read: %s", static_cast<LPCSTR>(m_strHostPath), std::strerror(m_nError));
    return strText;
}
