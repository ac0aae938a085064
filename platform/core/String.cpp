/*
 * Implements a string whose copies share one counted block until one of them is changed. m_pchData
 * points at the text, and a header with the reference count and length lies just before it.
 * Changing methods either work on a block with a count of 1 or build a new block, release the old
 * one and switch over. Empty strings can share a static block whose negative count keeps it from
 * being counted or freed. A block's size is not stored but worked out from its length, so the
 * recorded length must stay within the block's size class.
 */
#include "core/String.h"

#include "core/AnsiString.h"
#include "core/SmallBlockPool.h"

#include <algorithm>
#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Every block is exactly the size its length needs, rounded to the pool's size class, so a
// block's size is always known from the length it holds.
std::size_t BlockSize(int nLength) {
    // Header, text and terminator: with 4-byte ints, a length of 3 needs 8 + 3 + 1 = 12 bytes.
    return 2 * sizeof(int) + std::size_t(nLength) + 1;
}

// Tells whether a block can change its length in place and still be freed under the right size.
// Lengths 3 and 7 need 12 and 16 bytes and share the 16-byte class; length 8 needs 17 and does
// not. Blocks above MAX_POOLED are allocated unrounded, so they have no slack and are refused,
// even for equal lengths.
bool SameBlockSize(int nLength1, int nLength2) {
    return SmallBlockPool::RoundedSize(BlockSize(nLength1)) ==
               SmallBlockPool::RoundedSize(BlockSize(nLength2)) &&
           BlockSize(nLength1) <= SmallBlockPool::MAX_POOLED &&
           BlockSize(nLength2) <= SmallBlockPool::MAX_POOLED;
}

// Laid out like a real block, two ints and then the text, so that Data() finds a valid header in
// front of m_chZero.
struct CEmptyString {
    int m_nRefs;
    int m_nDataLength;
    char m_chZero;
};
CEmptyString g_emptyString = {-1, 0, 0};

char* EmptyChars() {
    return &g_emptyString.m_chZero;
}

int SafeLength(LPCSTR lpsz) {
    return lpsz ? static_cast<int>(std::strlen(lpsz)) : 0;
}

} // namespace

// Returns a block with a count of 1 and the terminator in place; the text itself is uninitialized
// and the caller must fill it.
CString::CStringData* CString::AllocData(int nLength) {
    assert(nLength >= 0 && "string lengths are never negative");
    auto* pData = static_cast<CStringData*>(SmallBlockPool::Allocate(BlockSize(nLength)));
    pData->m_nRefs = 1;
    pData->m_nDataLength = nLength;
    pData->Chars()[nLength] = 0;
    return pData;
}

void CString::Release(CStringData* pData) noexcept {
    // The negative test comes first, so the static empty block is not decremented.
    if (pData->m_nRefs < 0 || --pData->m_nRefs > 0)
        return;
    SmallBlockPool::Free(pData, BlockSize(pData->m_nDataLength));
}

CString::CString() : m_pchData(EmptyChars()) {}

CString::CString(const CString& stringSrc) : m_pchData(stringSrc.m_pchData) {
    if (Data()->m_nRefs >= 0)
        ++Data()->m_nRefs;
}

CString::CString(CString&& stringSrc) noexcept : m_pchData(stringSrc.m_pchData) {
    // The source stays a valid, empty string, and the count is unchanged because the reference
    // merely moves.
    stringSrc.m_pchData = EmptyChars();
}

CString::CString(LPCSTR lpsz) : m_pchData(EmptyChars()) {
    AssignCopy(lpsz, SafeLength(lpsz));
}

CString::CString(LPCSTR lpch, int nLength) : m_pchData(EmptyChars()) {
    AssignCopy(lpch, nLength);
}

CString::CString(char ch, int nRepeat) : m_pchData(EmptyChars()) {
    if (nRepeat <= 0)
        return;
    m_pchData = AllocData(nRepeat)->Chars();
    std::memset(m_pchData, ch, std::size_t(nRepeat));
}

CString::~CString() {
    Release(Data());
}

CString& CString::operator=(const CString& stringSrc) {
    // The copy raises the new text's count before the old text is released, which makes assigning
    // a string to itself harmless. The old text goes when strCopy is destroyed.
    CString strCopy(stringSrc);
    std::swap(m_pchData, strCopy.m_pchData);
    return *this;
}

CString& CString::operator=(CString&& stringSrc) noexcept {
    // The source takes over the old text and releases it when it is itself destroyed or
    // reassigned.
    std::swap(m_pchData, stringSrc.m_pchData);
    return *this;
}

CString& CString::operator=(LPCSTR lpsz) {
    AssignCopy(lpsz, SafeLength(lpsz));
    return *this;
}

CString& CString::operator=(char ch) {
    AssignCopy(&ch, 1);
    return *this;
}

void CString::AssignCopy(LPCSTR lpch, int nLength) {
    // A null source arrives with length 0 from SafeLength, so it is not read.
    if (nLength <= 0) {
        Empty();
        return;
    }
    // The source may lie inside this string's own text.
    CStringData* pNew = AllocData(nLength);
    std::memcpy(pNew->Chars(), lpch, std::size_t(nLength));
    Release(Data());
    m_pchData = pNew->Chars();
}

void CString::Empty() {
    Release(Data());
    m_pchData = EmptyChars();
}

char CString::GetAt(int nIndex) const {
    assert(nIndex >= 0 && nIndex < GetLength() && "string index out of range");
    return m_pchData[nIndex];
}

void CString::SetAt(int nIndex, char ch) {
    assert(nIndex >= 0 && nIndex < GetLength() && "string index out of range");
    CopyBeforeWrite();
    m_pchData[nIndex] = ch;
}

void CString::CopyBeforeWrite() {
    // The static empty block has count -1 and therefore gets a private copy as well, so writers do
    // not touch it.
    if (Data()->m_nRefs == 1)
        return;
    CStringData* pNew = AllocData(GetLength());
    std::memcpy(pNew->Chars(), m_pchData, std::size_t(GetLength()));
    Release(Data());
    m_pchData = pNew->Chars();
}

void CString::Append(LPCSTR lpch, int nLength) {
    if (nLength <= 0)
        return;
    const int nOldLength = GetLength();
    const int nNewLength = nOldLength + nLength;
    // Grows in place only if no other string sees the block and the new length keeps its size
    // class: going from 3 to 7 characters does, from 3 to 8 does not.
    if (Data()->m_nRefs == 1 && SameBlockSize(nOldLength, nNewLength)) {
        // lpch may point into this string's own text, hence memmove.
        std::memmove(m_pchData + nOldLength, lpch, std::size_t(nLength));
        Data()->m_nDataLength = nNewLength;
        m_pchData[nNewLength] = 0;
        return;
    }
    CStringData* pNew = AllocData(nNewLength);
    std::memcpy(pNew->Chars(), m_pchData, std::size_t(nOldLength));
    std::memcpy(pNew->Chars() + nOldLength, lpch, std::size_t(nLength));
    // Released only after both copies, since lpch may lie in the old block.
    Release(Data());
    m_pchData = pNew->Chars();
}

CString& CString::operator+=(const CString& string) {
    // The extra reference makes the count at least 2, so Append builds a new block while the old
    // text stays alive.
    const CString strKeep(string); // appending a string to itself
    Append(strKeep.m_pchData, strKeep.GetLength());
    return *this;
}

CString& CString::operator+=(LPCSTR lpsz) {
    Append(lpsz, SafeLength(lpsz));
    return *this;
}

CString& CString::operator+=(char ch) {
    Append(&ch, 1);
    return *this;
}

int CString::Compare(LPCSTR lpsz) const {
    // strcmp stops at the first zero byte, so text after an embedded zero does not count here or
    // in the comparison operators below.
    return std::strcmp(m_pchData, lpsz);
}

int CString::CompareNoCase(LPCSTR lpsz) const {
    return lstrcmpi(m_pchData, lpsz);
}

CString CString::Mid(int nFirst, int nCount) const {
    // Out-of-range arguments are cut to fit: on "hello", Mid(3, 10) gives "lo" and Mid(9, 2) gives
    // an empty string.
    nFirst = std::clamp(nFirst, 0, GetLength());
    nCount = std::clamp(nCount, 0, GetLength() - nFirst);
    // The whole string is returned as a shared copy, without a new block.
    if (nFirst == 0 && nCount == GetLength())
        return *this;
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Mid(int nFirst) const {
    return Mid(nFirst, GetLength());
}

CString CString::Left(int nCount) const {
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const {
    nCount = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nCount, nCount);
}

void CString::MakeUpper() {
    // Must come first, or the strings sharing this block would change case too.
    CopyBeforeWrite();
    AnsiUpper(m_pchData);
}

void CString::MakeLower() {
    CopyBeforeWrite();
    AnsiLower(m_pchData);
}

int CString::Find(char ch) const {
    // Searches the recorded length, so it also finds characters behind an embedded zero, where the
    // substring search below stops.
    const void* p =
        std::memchr(m_pchData, static_cast<unsigned char>(ch), std::size_t(GetLength()));
    return p ? static_cast<int>(static_cast<const char*>(p) - m_pchData) : -1;
}

int CString::Find(LPCSTR lpszSub) const {
    const char* p = std::strstr(m_pchData, lpszSub);
    return p ? static_cast<int>(p - m_pchData) : -1;
}

int CString::ReverseFind(char ch) const {
    for (int i = GetLength() - 1; i >= 0; --i) {
        if (m_pchData[i] == ch)
            return i;
    }
    return -1;
}

void CString::Format(LPCSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    va_list argsCopy;
    va_copy(argsCopy, args);
    // The first pass only measures. It uses up its argument list, so the second pass needs the
    // other copy.
    const int nLength = std::vsnprintf(nullptr, 0, lpszFormat, argsCopy);
    va_end(argsCopy);
    assert(nLength >= 0 && "invalid format");
    CStringData* pNew = AllocData(nLength);
    std::vsnprintf(pNew->Chars(), std::size_t(nLength) + 1, lpszFormat, args);
    va_end(args);
    // Released after the text is written, so the arguments may point into this string's own text.
    Release(Data());
    m_pchData = pNew->Chars();
}

LPSTR CString::GetBuffer(int nMinBufLength) {
    const int nOldLength = GetLength();
    // Only an unshared block may be handed out for writing, so a shared or static one is copied
    // even if it is long enough.
    if (Data()->m_nRefs == 1 && nMinBufLength <= nOldLength)
        return m_pchData;
    // While the buffer is out, the recorded length is the buffer's, so the block size stays
    // known; ReleaseBuffer sets the real one.
    const int nBufLength = std::max(nMinBufLength, nOldLength);
    CStringData* pNew = AllocData(nBufLength);
    // The terminator is copied too, so that ReleaseBuffer finds the old length if the caller
    // writes nothing.
    std::memcpy(pNew->Chars(), m_pchData, std::size_t(nOldLength) + 1);
    Release(Data());
    m_pchData = pNew->Chars();
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength) {
    if (Data()->m_nRefs < 0)
        return;
    // A negative length means the caller left a terminated text, whose end is looked up.
    if (nNewLength < 0)
        nNewLength = static_cast<int>(std::strlen(m_pchData));
    assert(nNewLength <= GetLength() && "the released length exceeds the buffer");
    // In the same size class the new length is just recorded. Otherwise, as from 100 down to 5,
    // the text moves to a block of its own size, because Release would work out the wrong size
    // from the shorter length.
    if (SameBlockSize(nNewLength, GetLength())) {
        Data()->m_nDataLength = nNewLength;
        m_pchData[nNewLength] = 0;
        return;
    }
    AssignCopy(m_pchData, nNewLength);
}

CString operator+(const CString& string1, const CString& string2) {
    // Shares string1's block at first; appending then builds a new one, so string1 is unchanged.
    CString strResult(string1);
    strResult += string2;
    return strResult;
}

CString operator+(const CString& string, LPCSTR lpsz) {
    CString strResult(string);
    strResult += lpsz;
    return strResult;
}

CString operator+(LPCSTR lpsz, const CString& string) {
    CString strResult(lpsz);
    strResult += string;
    return strResult;
}

CString operator+(const CString& string, char ch) {
    CString strResult(string);
    strResult += ch;
    return strResult;
}

CString operator+(char ch, const CString& string) {
    CString strResult(ch);
    strResult += string;
    return strResult;
}

bool operator==(const CString& s1, const CString& s2) {
    return s1.Compare(s2) == 0;
}
bool operator==(const CString& s1, LPCSTR s2) {
    return s1.Compare(s2) == 0;
}
bool operator==(LPCSTR s1, const CString& s2) {
    return s2.Compare(s1) == 0;
}
bool operator!=(const CString& s1, const CString& s2) {
    return !(s1 == s2);
}
bool operator!=(const CString& s1, LPCSTR s2) {
    return !(s1 == s2);
}
bool operator!=(LPCSTR s1, const CString& s2) {
    return !(s1 == s2);
}
bool operator<(const CString& s1, const CString& s2) {
    return s1.Compare(s2) < 0;
}

// Returns the field at a zero-based index among fields separated by newlines, or an empty string
// if there are too few. For "a\nb\nc" and index 1, the first newline at 1 moves nStart to 2, the
// rest is "b\nc", and its newline at 1 leaves "b".
CString NewlineField(const CString& strText, int nIndex) {
    int nStart = 0;
    for (int i = 0; i < nIndex; ++i) {
        const int nNewline = strText.Mid(nStart).Find('\n');
        if (nNewline < 0)
            return CString();
        nStart += nNewline + 1;
    }
    const CString strRest = strText.Mid(nStart);
    const int nEnd = strRest.Find('\n');
    // The last field has no newline after it and runs to the end of the text.
    return nEnd >= 0 ? strRest.Left(nEnd) : strRest;
}
