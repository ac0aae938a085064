#include "engine/FileInfo.h"

#include "core/Archive.h"

#include <algorithm>
#include <cassert>
#include <cstring>

IMPLEMENT_SERIAL(CFileInfo, CObject, 1)

static_assert(CDosFileId::BITS == 56, "the record keeps 8 + 16 + 32 bits of an identity");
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

// "%7.3fKB" of the size in kilobytes, in integers: the texts must read the same under every
// locale (the process runs under Qt, which adopts the user's locale, so no printf-family call
// may format the fraction), and a list of a million lines is written in a fraction of the time
// that formatting a double takes. The size over 1024 is exact in binary; its thousandths are
// rounded to the nearest, a tie to the even one, as the C run time rounds that value.
char* PutKilobytes(char* p, DWORD lSize) {
    DWORD nWhole = lSize >> 10;
    const DWORD nScaled = (lSize & 1023u) * 1000u;
    DWORD nThousandths = nScaled >> 10;
    const DWORD nRest = nScaled & 1023u;
    // 1023/1024 is 0.99902..., so rounding never carries into the whole kilobytes.
    if (nRest > 512u || (nRest == 512u && (nThousandths & 1u) != 0))
        ++nThousandths;
    char achWhole[10];
    char* pWhole = achWhole + sizeof achWhole;
    do {
        *--pWhole = static_cast<char>('0' + nWhole % 10);
        nWhole /= 10;
    } while (nWhole != 0);
    const auto nWholeDigits = static_cast<std::size_t>(achWhole + sizeof achWhole - pWhole);
    // Seven columns at least, of which ".ddd" takes four.
    for (std::size_t n = nWholeDigits; n < 3; ++n)
        *p++ = ' ';
    std::memcpy(p, pWhole, nWholeDigits);
    p += nWholeDigits;
    *p++ = '.';
    *p++ = static_cast<char>('0' + nThousandths / 100);
    p = PutTwoDigits(p, nThousandths % 100);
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
    assert(fileId.m_nFingerprint <= CDosFileId::MASK && "an identity has 56 bits");
    m_nIdTop = static_cast<BYTE>(fileId.m_nFingerprint >> 48);
    m_wIdMiddle = static_cast<WORD>(fileId.m_nFingerprint >> 32);
    m_nIdLow = static_cast<std::uint32_t>(fileId.m_nFingerprint);
}

void CFileInfo::SetStatus(const CDosStatus& status) {
    m_wTime = status.wr_time;
    m_wDate = status.wr_date;
    m_lSize = status.size;
    SetFileId(status.file_id);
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

static_assert(CFileInfo::MAX_LINE_WITHOUT_PATH ==
              NAME_COLUMNS + 1 + DATE_TIME_LENGTH + 1 + MAX_SIZE_LENGTH + 1 + 1);

int CFileInfo::GetTextLineRoom() const {
    return MAX_LINE_WITHOUT_PATH + m_strPath.GetLength();
}

char* CFileInfo::PutTextLine(char* p) const {
    const int nName = std::min(m_strName.GetLength(), NAME_COLUMNS);
    std::memcpy(p, static_cast<LPCSTR>(m_strName), static_cast<std::size_t>(nName));
    p += nName;
    for (int n = nName; n < NAME_COLUMNS; ++n)
        *p++ = ' ';
    *p++ = '\t';
    p = PutDateTime(p, m_wDate, m_wTime);
    *p++ = '\t';
    p = PutKilobytes(p, m_lSize);
    *p++ = '\t';
    const auto nPath = static_cast<std::size_t>(m_strPath.GetLength());
    std::memcpy(p, static_cast<LPCSTR>(m_strPath), nPath);
    p += nPath;
    *p++ = '\n';
    return p;
}

CString CFileInfo::GetTextLine() const {
    CString strLine;
    char* pLine = strLine.GetBuffer(GetTextLineRoom());
    strLine.ReleaseBuffer(static_cast<int>(PutTextLine(pLine) - pLine));
    return strLine;
}
