#include "core/MapStringToOb.h"

#include "core/SmallBlockPool.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)

namespace {

constexpr UINT INITIAL_TABLE_SIZE = 16;

} // namespace

CMapStringToOb::CMapStringToOb(int /*nBlockSize*/) {}

CMapStringToOb::~CMapStringToOb() {
    RemoveAll();
}

UINT CMapStringToOb::HashKey(LPCSTR key) {
    // FNV-1a: cheap, and spreads the short, similar names of a file system well.
    UINT nHash = 2166136261u;
    for (const auto* p = reinterpret_cast<const unsigned char*>(key); *p; ++p)
        nHash = (nHash ^ *p) * 16777619u;
    return nHash;
}

CMapStringToOb::CAssoc* CMapStringToOb::GetAssocAt(LPCSTR key, UINT nHash) const {
    if (!m_pHashTable)
        return nullptr;
    for (CAssoc* pAssoc = m_pHashTable[nHash & (m_nHashTableSize - 1)]; pAssoc;
         pAssoc = pAssoc->m_pNext) {
        if (pAssoc->m_nHashValue == nHash && std::strcmp(pAssoc->m_key, key) == 0)
            return pAssoc;
    }
    return nullptr;
}

BOOL CMapStringToOb::Lookup(LPCSTR key, CObject*& rValue) const {
    const CAssoc* pAssoc = GetAssocAt(key, HashKey(key));
    if (!pAssoc)
        return FALSE;
    rValue = pAssoc->m_value;
    return TRUE;
}

void CMapStringToOb::SetAt(const CString& key, CObject* newValue) {
    (*this)[key] = newValue;
}

CObject*& CMapStringToOb::operator[](const CString& key) {
    const UINT nHash = HashKey(key);
    if (CAssoc* pAssoc = GetAssocAt(key, nHash))
        return pAssoc->m_value;
    if (static_cast<UINT>(m_nCount) >= m_nHashTableSize)
        GrowTable();
    void* pBlock = SmallBlockPool::Allocate(sizeof(CAssoc));
    CAssoc*& pBucket = m_pHashTable[nHash & (m_nHashTableSize - 1)];
    CAssoc* pAssoc = new (pBlock) CAssoc{pBucket, nHash, key, nullptr};
    pBucket = pAssoc;
    ++m_nCount;
    return pAssoc->m_value;
}

void CMapStringToOb::GrowTable() {
    const UINT nNewSize = m_nHashTableSize ? m_nHashTableSize * 2 : INITIAL_TABLE_SIZE;
    auto** pNewTable = static_cast<CAssoc**>(std::calloc(nNewSize, sizeof(CAssoc*)));
    if (!pNewTable)
        throw std::bad_alloc();
    for (UINT nBucket = 0; nBucket < m_nHashTableSize; ++nBucket) {
        for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc;) {
            CAssoc* pNext = pAssoc->m_pNext;
            CAssoc*& pNewBucket = pNewTable[pAssoc->m_nHashValue & (nNewSize - 1)];
            pAssoc->m_pNext = pNewBucket;
            pNewBucket = pAssoc;
            pAssoc = pNext;
        }
    }
    std::free(m_pHashTable);
    m_pHashTable = pNewTable;
    m_nHashTableSize = nNewSize;
}

BOOL CMapStringToOb::RemoveKey(LPCSTR key) {
    if (!m_pHashTable)
        return FALSE;
    const UINT nHash = HashKey(key);
    for (CAssoc** ppAssoc = &m_pHashTable[nHash & (m_nHashTableSize - 1)]; *ppAssoc;
         ppAssoc = &(*ppAssoc)->m_pNext) {
        CAssoc* pAssoc = *ppAssoc;
        if (pAssoc->m_nHashValue != nHash || std::strcmp(pAssoc->m_key, key) != 0)
            continue;
        *ppAssoc = pAssoc->m_pNext;
        pAssoc->~CAssoc();
        SmallBlockPool::Free(pAssoc, sizeof(CAssoc));
        --m_nCount;
        return TRUE;
    }
    return FALSE;
}

void CMapStringToOb::RemoveAll() {
    for (UINT nBucket = 0; nBucket < m_nHashTableSize; ++nBucket) {
        for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc;) {
            CAssoc* pNext = pAssoc->m_pNext;
            pAssoc->~CAssoc();
            SmallBlockPool::Free(pAssoc, sizeof(CAssoc));
            pAssoc = pNext;
        }
    }
    std::free(m_pHashTable);
    m_pHashTable = nullptr;
    m_nHashTableSize = 0;
    m_nCount = 0;
}

POSITION CMapStringToOb::FirstAssocFrom(UINT nBucket) const {
    for (; nBucket < m_nHashTableSize; ++nBucket) {
        if (m_pHashTable[nBucket])
            return reinterpret_cast<POSITION>(m_pHashTable[nBucket]);
    }
    return nullptr;
}

POSITION CMapStringToOb::GetStartPosition() const {
    return FirstAssocFrom(0);
}

void CMapStringToOb::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CObject*& rValue) const {
    assert(rNextPosition && "no further entry in the map");
    const auto* pAssoc = reinterpret_cast<const CAssoc*>(rNextPosition);
    rKey = pAssoc->m_key;
    rValue = pAssoc->m_value;
    rNextPosition = pAssoc->m_pNext
                        ? reinterpret_cast<POSITION>(pAssoc->m_pNext)
                        : FirstAssocFrom((pAssoc->m_nHashValue & (m_nHashTableSize - 1)) + 1);
}
