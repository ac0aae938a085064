#include "core/Archive.h"

#include "core/Exception.h"
#include "core/File.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <exception>
#include <memory>

namespace {

constexpr WORD NULL_TAG = 0;
constexpr WORD NEW_CLASS_TAG = 0xFFFF;
constexpr WORD CLASS_TAG = 0x8000;
constexpr UINT MAX_MAP_COUNT = 0x7FFE; // the first number that cannot be written in a tag
constexpr WORD COUNT_ESCAPE = 0xFFFF;  // a double-word count follows

[[noreturn]] void ThrowArchive(int cause) {
    throw CArchiveException(cause);
}

} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize)
    : m_pFile(pFile), m_nMode(nMode),
      m_arrBuffer(static_cast<std::size_t>(nBufSize > 0 ? nBufSize : 512)) {
    m_arrLoaded.push_back({nullptr, false}); // number 0: no object
}

CArchive::~CArchive() {
    assert((!m_pFile || IsLoading() || m_nBufPos == 0 || std::uncaught_exceptions() > 0 ||
            (m_nMode & bNoFlushOnDelete)) &&
           "a storing archive must be closed before it goes");
    Abort();
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    if (IsLoading())
        ThrowArchive(CArchiveException::readOnly);
    const auto* pBytes = static_cast<const BYTE*>(lpBuf);
    const UINT nBufSize = static_cast<UINT>(m_arrBuffer.size());
    // Older bytes leave first, so the order in the file holds. With a 512-byte buffer and 500
    // bytes waiting, 20 more cause a flush and then start at 0; a block of 600 bypasses the
    // buffer, which is empty by then.
    if (m_nBufPos + nMax > nBufSize)
        Flush();
    if (nMax > nBufSize) {
        m_pFile->Write(pBytes, nMax);
        return;
    }
    std::memcpy(m_arrBuffer.data() + m_nBufPos, pBytes, nMax);
    m_nBufPos += nMax;
}

void CArchive::Flush() {
    if (IsLoading() || m_nBufPos == 0)
        return;
    const UINT nBytes = m_nBufPos;
    // Emptied before the write, so that if the write throws, a later Flush does not send the same
    // bytes again.
    m_nBufPos = 0;
    m_pFile->Write(m_arrBuffer.data(), nBytes);
}

void CArchive::Close() {
    if (!m_pFile)
        return;
    Flush();
    // Only the pointer is dropped; the CFile stays open for its owner. If Flush throws, the
    // archive remains attached.
    m_pFile = nullptr;
}

void CArchive::Abort() {
    m_pFile = nullptr;
    m_nBufPos = 0;
    m_nBufMax = 0;
}

// Returns with fewer than nBytesNeeded bytes at the end of the file; the caller has to check
// m_nBufMax.
void CArchive::FillBuffer(UINT nBytesNeeded) {
    // Keeps what is unread and tops the buffer up from the file.
    const UINT nLeft = m_nBufMax - m_nBufPos;
    std::memmove(m_arrBuffer.data(), m_arrBuffer.data() + m_nBufPos, nLeft);
    m_nBufPos = 0;
    m_nBufMax = nLeft;
    const UINT nBufSize = static_cast<UINT>(m_arrBuffer.size());
    while (m_nBufMax < nBytesNeeded) {
        const UINT nRead = m_pFile->Read(m_arrBuffer.data() + m_nBufMax, nBufSize - m_nBufMax);
        if (nRead == 0)
            return;
        m_nBufMax += nRead;
    }
}

// Returns less than nMax only when the file has ended.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
    if (IsStoring())
        ThrowArchive(CArchiveException::writeOnly);
    auto* pBytes = static_cast<BYTE*>(lpBuf);
    UINT nCopied = 0;
    while (nCopied < nMax) {
        if (m_nBufPos == m_nBufMax) {
            FillBuffer(1);
            if (m_nBufMax == 0)
                break;
        }
        const UINT nChunk = std::min(nMax - nCopied, m_nBufMax - m_nBufPos);
        std::memcpy(pBytes + nCopied, m_arrBuffer.data() + m_nBufPos, nChunk);
        m_nBufPos += nChunk;
        nCopied += nChunk;
    }
    return nCopied;
}

void CArchive::ReadExactly(void* lpBuf, UINT nCount) {
    if (Read(lpBuf, nCount) != nCount)
        ThrowArchive(CArchiveException::endOfFile);
}

CArchive& CArchive::operator<<(BYTE by) {
    Write(&by, 1);
    return *this;
}

CArchive& CArchive::operator<<(WORD w) {
    // Low byte first whatever the machine's byte order: 0x1234 is stored as 34 12.
    const BYTE arrBytes[2] = {static_cast<BYTE>(w & 0xFF), static_cast<BYTE>(w >> 8)};
    Write(arrBytes, 2);
    return *this;
}

CArchive& CArchive::operator<<(DWORD dw) {
    return *this << static_cast<WORD>(dw & 0xFFFF) << static_cast<WORD>(dw >> 16);
}

CArchive& CArchive::operator<<(LONG l) {
    return *this << static_cast<DWORD>(l);
}

CArchive& CArchive::operator>>(BYTE& by) {
    ReadExactly(&by, 1);
    return *this;
}

CArchive& CArchive::operator>>(WORD& w) {
    BYTE arrBytes[2];
    ReadExactly(arrBytes, 2);
    w = static_cast<WORD>(arrBytes[0] | (arrBytes[1] << 8));
    return *this;
}

CArchive& CArchive::operator>>(DWORD& dw) {
    WORD wLow = 0;
    WORD wHigh = 0;
    *this >> wLow >> wHigh;
    dw = DWORD(wLow) | (DWORD(wHigh) << 16);
    return *this;
}

CArchive& CArchive::operator>>(LONG& l) {
    DWORD dw = 0;
    *this >> dw;
    l = static_cast<LONG>(dw);
    return *this;
}

// A string is its length (a byte below 0xFF, else 0xFF and a word below 0xFFFF, else 0xFFFF
// and a double word) and its bytes.
CArchive& CArchive::operator<<(const CString& string) {
    const DWORD nLength = static_cast<DWORD>(string.GetLength());
    // 0xFF is the marker for a longer form, so a length of 255 is stored as FF FF 00, and 300 as
    // FF 2C 01.
    if (nLength < 0xFF) {
        *this << static_cast<BYTE>(nLength);
    } else if (nLength < 0xFFFF) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(nLength);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << nLength;
    }
    Write(static_cast<LPCSTR>(string), nLength);
    return *this;
}

CArchive& CArchive::operator>>(CString& string) {
    BYTE byLength = 0;
    *this >> byLength;
    DWORD nLength = byLength;
    if (byLength == 0xFF) {
        WORD wLength = 0;
        *this >> wLength;
        nLength = wLength;
        if (wLength == 0xFFFF)
            *this >> nLength;
    }
    // Checked before the buffer is requested, so a damaged length fails here instead of asking for
    // a huge allocation.
    if (nLength > BytesLeft())
        ThrowArchive(CArchiveException::endOfFile);
    // Read into a local string, so the caller's string keeps its value if reading throws.
    CString strRead;
    ReadExactly(strRead.GetBuffer(static_cast<int>(nLength)), nLength);
    strRead.ReleaseBuffer(static_cast<int>(nLength));
    string = strRead;
    return *this;
}

void CArchive::WriteCount(DWORD dwCount) {
    if (dwCount < COUNT_ESCAPE) {
        *this << static_cast<WORD>(dwCount);
        return;
    }
    *this << COUNT_ESCAPE << dwCount;
}

DWORD CArchive::ReadCount() {
    WORD wCount = 0;
    *this >> wCount;
    if (wCount != COUNT_ESCAPE)
        return wCount;
    DWORD dwCount = 0;
    *this >> dwCount;
    // No writer escapes a count that fits a word: such bytes are no stream of this format.
    if (dwCount < COUNT_ESCAPE)
        ThrowArchive(CArchiveException::badIndex);
    return dwCount;
}

void CArchive::CheckNextNumber() const {
    if (m_nMapCount >= MAX_MAP_COUNT)
        ThrowArchive(CArchiveException::badIndex);
}

void CArchive::WriteObject(const CObject* pOb) {
    if (IsLoading())
        ThrowArchive(CArchiveException::readOnly);
    if (!pOb) {
        *this << NULL_TAG;
        return;
    }
    if (const auto itObject = m_mapStored.find(pOb); itObject != m_mapStored.end()) {
        *this << itObject->second;
        return;
    }
    CRuntimeClass* pClass = pOb->GetRuntimeClass();
    assert(pOb->IsSerializable() && "only serializable objects go into an archive");
    const auto itClass = m_mapStored.find(pClass);
    const bool bNewClass = itClass == m_mapStored.end();
    if (bNewClass) {
        CheckNextNumber();
        const WORD wLength = static_cast<WORD>(std::strlen(pClass->m_lpszClassName));
        *this << NEW_CLASS_TAG << static_cast<WORD>(pClass->m_wSchema) << wLength;
        Write(pClass->m_lpszClassName, wLength);
        m_mapStored[pClass] = static_cast<WORD>(m_nMapCount++);
    } else {
        *this << static_cast<WORD>(CLASS_TAG | itClass->second);
    }
    // An object whose number no tag can hold is never referred to, so it is not remembered.
    if (m_nMapCount < MAX_MAP_COUNT)
        m_mapStored[pOb] = static_cast<WORD>(m_nMapCount);
    ++m_nMapCount;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

DWORD CArchive::BytesLeft() const {
    const DWORD dwLength = m_pFile->GetLength();
    const long lPosition = m_pFile->Seek(0, CFile::current);
    const DWORD dwFileLeft =
        static_cast<DWORD>(lPosition) < dwLength ? dwLength - static_cast<DWORD>(lPosition) : 0;
    // The file position is already past the buffered bytes, so the unread ones are added: length
    // 1000, position 512 and 12 unread give 488 + 12 = 500.
    return dwFileLeft + (m_nBufMax - m_nBufPos);
}

// An empty list lifts the restriction on which classes ReadObject may create.
void CArchive::SetLoadClasses(std::vector<const CRuntimeClass*> arrClasses) {
    m_arrLoadClasses = std::move(arrClasses);
}

CRuntimeClass* CArchive::ReadClassDescription() {
    WORD wSchema = 0;
    WORD wLength = 0;
    *this >> wSchema >> wLength;
    if (wLength > BytesLeft())
        ThrowArchive(CArchiveException::endOfFile);
    CString strName;
    ReadExactly(strName.GetBuffer(wLength), wLength);
    strName.ReleaseBuffer(wLength);
    CRuntimeClass* pClass = CRuntimeClass::FromName(strName);
    // A class without a schema (merely creatable, like a document) never comes from a stream.
    if (!pClass || !pClass->m_pfnCreateObject || pClass->m_wSchema == 0xFFFF ||
        (!m_arrLoadClasses.empty() && std::find(m_arrLoadClasses.begin(), m_arrLoadClasses.end(),
                                                pClass) == m_arrLoadClasses.end()))
        ThrowArchive(CArchiveException::badClass);
    if (pClass->m_wSchema != wSchema)
        ThrowArchive(CArchiveException::badSchema);
    CheckNextNumber();
    m_arrLoaded.push_back({pClass, true});
    ++m_nMapCount;
    return pClass;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
    if (IsStoring())
        ThrowArchive(CArchiveException::writeOnly);
    WORD wTag = 0;
    *this >> wTag;
    CRuntimeClass* pClass = nullptr;
    if (wTag == NEW_CLASS_TAG) {
        pClass = ReadClassDescription();
    } else if (wTag & CLASS_TAG) {
        const UINT nClass = wTag & ~CLASS_TAG;
        if (nClass == 0 || nClass >= m_arrLoaded.size() || !m_arrLoaded[nClass].m_bClass)
            ThrowArchive(CArchiveException::badIndex);
        pClass = static_cast<CRuntimeClass*>(m_arrLoaded[nClass].m_pItem);
    } else {
        // The object a reference names has its owner already.
        if (wTag != NULL_TAG)
            ThrowArchive(CArchiveException::badIndex);
        return nullptr;
    }
    if (pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested))
        ThrowArchive(CArchiveException::badClass);
    if (m_nLoadDepth == MAX_LOAD_DEPTH)
        ThrowArchive(CArchiveException::badIndex);
    CheckNextNumber();
    std::unique_ptr<CObject> pOb(pClass->CreateObject());
    // Only the number is kept: nothing may refer to the object.
    m_arrLoaded.push_back({nullptr, false});
    ++m_nMapCount;
    ++m_nLoadDepth;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        --m_nLoadDepth;
        throw;
    }
    --m_nLoadDepth;
    return pOb.release();
}

CArchive& CArchive::operator<<(const CObject* pOb) {
    WriteObject(pOb);
    return *this;
}

CArchive& CArchive::operator>>(CObject*& pOb) {
    // When ReadObject throws, pOb keeps its old value; a stored null pointer comes back as
    // nullptr.
    pOb = ReadObject(nullptr);
    return *this;
}
