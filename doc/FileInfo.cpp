#include "doc/FileInfo.h"

#include "core/Archive.h"

#include <charconv>
#include <cstdio>
#include <cstring>

IMPLEMENT_SERIAL(CFileInfo, CObject, 1)

namespace {

// The texts must read the same under every locale: the process runs under Qt, which adopts
// the user's locale, so no printf-family call may format the fraction.
CString FormatKilobytes(DWORD lSize) {
    const double dKilobytes = static_cast<double>(lSize) * (1.0 / 1024.0);
    char szDigits[32];
    auto result = std::to_chars(szDigits, szDigits + sizeof szDigits, dKilobytes,
                                std::chars_format::fixed, 3);
    const int nDigits = static_cast<int>(result.ptr - szDigits);
    CString strText;
    if (nDigits < 7)
        strText = CString(' ', 7 - nDigits);
    strText += CString(szDigits, nDigits);
    strText += "KB";
    return strText;
}

} // namespace

CFileInfo::CFileInfo() : m_wTime(0), m_wDate(0), m_lSize(0), m_bHighlighted(0) {}

CFileInfo::CFileInfo(CString strName, WORD wTime, WORD wDate, DWORD lSize, CString strPath,
                     BYTE bHighlighted)
    : m_strName(std::move(strName)), m_wTime(wTime), m_wDate(wDate), m_lSize(lSize),
      m_strPath(std::move(strPath)), m_bHighlighted(bHighlighted) {}

CFileInfo::~CFileInfo() = default;

void CFileInfo::SetFileId(const CDosFileId& fileId) {
    m_wVolume = fileId.m_wVolume;
    m_nInode = fileId.m_nInode;
}

void CFileInfo::Serialize(CArchive& ar) {
    if (!ar.IsStoring())
        return;
    const CString strLine = GetTextLine();
    ar.Write(static_cast<LPCSTR>(strLine), static_cast<UINT>(strLine.GetLength()));
}

CString CFileInfo::GetDateTimeText() const {
    char szText[32];
    std::snprintf(szText, sizeof szText, "%4d.%02d.%02d  %02d:%02d", (m_wDate >> 9) + 1980,
                  (m_wDate >> 5) & 0x0F, m_wDate & 0x1F, m_wTime >> 11, (m_wTime >> 5) & 0x3F);
    return CString(szText);
}

CString CFileInfo::GetSizeText() const {
    return FormatKilobytes(m_lSize);
}

CString CFileInfo::GetTextLine() const {
    // The directory can be longer than any fixed buffer on this host, so the line is put
    // together piece by piece instead of being formatted into one.
    const int nNameColumns = 12;
    CString strLine = m_strName.Left(nNameColumns);
    if (strLine.GetLength() < nNameColumns)
        strLine += CString(' ', nNameColumns - strLine.GetLength());
    strLine += '\t';
    strLine += GetDateTimeText();
    strLine += '\t';
    strLine += GetSizeText();
    strLine += '\t';
    strLine += m_strPath;
    strLine += '\n';
    return strLine;
}
