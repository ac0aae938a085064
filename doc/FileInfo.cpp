#include "doc/FileInfo.h"

#include "core/Archive.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>

IMPLEMENT_SERIAL(CFileInfo, CObject, 1)

static_assert(CDosFileId::INODE_BITS == 40, "the record keeps 8 + 32 bits of the inode");
static_assert(sizeof(void*) != 8 || sizeof(CFileInfo) == 40,
              "a search keeps one record per file found: 40 bytes on a 64-bit host");

namespace {

constexpr int NAME_COLUMNS = 12;
constexpr int DATE_TIME_LENGTH = 17; // "1994.05.17  13:45"
constexpr int MAX_SIZE_LENGTH = 16;  // "4194303.999KB" and room to spare

char* PutTwoDigits(char* p, unsigned n) {
    *p++ = static_cast<char>('0' + n / 10);
    *p++ = static_cast<char>('0' + n % 10);
    return p;
}

// "%4d.%02d.%02d  %02d:%02d" of the packed fields, without printf: a list of a million lines
// is written in a fraction of the time. Every field fits its width (years 1980-2107, the
// others below 100).
char* PutDateTime(char* p, WORD wDate, WORD wTime) {
    const unsigned nYear = (wDate >> 9) + 1980u;
    p = PutTwoDigits(p, nYear / 100);
    p = PutTwoDigits(p, nYear % 100);
    *p++ = '.';
    p = PutTwoDigits(p, (wDate >> 5) & 0x0Fu);
    *p++ = '.';
    p = PutTwoDigits(p, wDate & 0x1Fu);
    *p++ = ' ';
    *p++ = ' ';
    p = PutTwoDigits(p, wTime >> 11);
    *p++ = ':';
    return PutTwoDigits(p, (wTime >> 5) & 0x3Fu);
}

// "%7.3fKB" of the size in kilobytes. The texts must read the same under every locale: the
// process runs under Qt, which adopts the user's locale, so no printf-family call may format
// the fraction.
char* PutKilobytes(char* p, DWORD lSize) {
    const double dKilobytes = static_cast<double>(lSize) * (1.0 / 1024.0);
    char szDigits[32];
    const auto result = std::to_chars(szDigits, szDigits + sizeof szDigits, dKilobytes,
                                      std::chars_format::fixed, 3);
    const auto nDigits = static_cast<std::size_t>(result.ptr - szDigits);
    for (std::size_t n = nDigits; n < 7; ++n)
        *p++ = ' ';
    std::memcpy(p, szDigits, nDigits);
    p += nDigits;
    *p++ = 'K';
    *p++ = 'B';
    return p;
}

} // namespace

CFileInfo::CFileInfo() : m_wTime(0), m_wDate(0), m_lSize(0), m_bHighlighted(0) {}

CFileInfo::CFileInfo(CString strName, WORD wTime, WORD wDate, DWORD lSize, CString strPath,
                     BYTE bHighlighted)
    : m_strName(std::move(strName)), m_wTime(wTime), m_wDate(wDate), m_lSize(lSize),
      m_strPath(std::move(strPath)), m_bHighlighted(bHighlighted) {}

CFileInfo::~CFileInfo() = default;

void CFileInfo::SetFileId(const CDosFileId& fileId) {
    assert(fileId.m_nInode <= CDosFileId::INODE_MASK && "an identity keeps 40 bits of the inode");
    m_nInodeTop = static_cast<BYTE>(fileId.m_nInode >> 32);
    m_wVolume = fileId.m_wVolume;
    m_nInodeLow = static_cast<std::uint32_t>(fileId.m_nInode);
}

void CFileInfo::Serialize(CArchive& ar) {
    if (!ar.IsStoring())
        return;
    const CString strLine = GetTextLine();
    ar.Write(static_cast<LPCSTR>(strLine), static_cast<UINT>(strLine.GetLength()));
}

CString CFileInfo::GetDateTimeText() const {
    char achText[DATE_TIME_LENGTH];
    return CString(achText, static_cast<int>(PutDateTime(achText, m_wDate, m_wTime) - achText));
}

CString CFileInfo::GetSizeText() const {
    char achText[MAX_SIZE_LENGTH];
    return CString(achText, static_cast<int>(PutKilobytes(achText, m_lSize) - achText));
}

CString CFileInfo::GetTextLine() const {
    // Everything but the directory has a bounded length; the directory can be longer than any
    // fixed buffer on this host, so the line is sized to it and filled in one pass.
    char achFixed[NAME_COLUMNS + 1 + DATE_TIME_LENGTH + 1 + MAX_SIZE_LENGTH + 1];
    const int nName = std::min(m_strName.GetLength(), NAME_COLUMNS);
    std::memcpy(achFixed, static_cast<LPCSTR>(m_strName), static_cast<std::size_t>(nName));
    char* p = achFixed + nName;
    for (int n = nName; n < NAME_COLUMNS; ++n)
        *p++ = ' ';
    *p++ = '\t';
    p = PutDateTime(p, m_wDate, m_wTime);
    *p++ = '\t';
    p = PutKilobytes(p, m_lSize);
    *p++ = '\t';
    const int nFixed = static_cast<int>(p - achFixed);
    const int nPath = m_strPath.GetLength();
    CString strLine;
    char* pLine = strLine.GetBuffer(nFixed + nPath + 1);
    std::memcpy(pLine, achFixed, static_cast<std::size_t>(nFixed));
    std::memcpy(pLine + nFixed, static_cast<LPCSTR>(m_strPath), static_cast<std::size_t>(nPath));
    pLine[nFixed + nPath] = '\n';
    strLine.ReleaseBuffer(nFixed + nPath + 1);
    return strLine;
}
