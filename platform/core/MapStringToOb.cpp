#include "core/MapStringToOb.h"

#include "core/SmallBlockPool.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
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

CMapStringToOb::SLOT CMapStringToOb::MakeSlot(CAssoc* pAssoc, UINT nHash) {
    const auto nAddress = reinterpret_cast<SLOT>(pAssoc);
    assert((nAddress & ~ADDRESS_MASK) == 0 && "entries lie below the 48-bit address limit");
    return nAddress | (SLOT(nHash >> 16) << 48);
}

UINT CMapStringToOb::FindSlot(LPCSTR key, UINT nHash) const {
    const UINT nMask = m_nHashTableSize - 1;
    for (UINT nSlot = nHash & nMask;; nSlot = (nSlot + 1) & nMask) {
        const SLOT slot = m_pSlots[nSlot];
        if (!slot)
            return nSlot;
        if (SlotTagIs(slot, nHash)) {
            const CAssoc* pAssoc = SlotAssoc(slot);
            if (std::strcmp(pAssoc->m_key, key) == 0)
                return nSlot;
        }
    }
}

BOOL CMapStringToOb::Lookup(LPCSTR key, CObject*& rValue) const {
    if (!m_pSlots)
        return FALSE;
    const SLOT slot = m_pSlots[FindSlot(key, HashKey(key))];
    if (!slot)
        return FALSE;
    rValue = SlotAssoc(slot)->m_value;
    return TRUE;
}

void CMapStringToOb::SetAt(const CString& key, CObject* newValue) {
    (*this)[key] = newValue;
}

CObject*& CMapStringToOb::operator[](const CString& key) {
    if (static_cast<UINT>(m_nCount + 1) * 4 > m_nHashTableSize * 3)
        GrowTable();
    const UINT nHash = HashKey(key);
    const UINT nSlot = FindSlot(key, nHash);
    const SLOT slot = m_pSlots[nSlot];
    return (slot ? SlotAssoc(slot) : Insert(nSlot, key, nHash))->m_value;
}

CObject*& CMapStringToOb::FindOrAdd(LPCSTR key, const CString*& rpKey) {
    if (static_cast<UINT>(m_nCount + 1) * 4 > m_nHashTableSize * 3)
        GrowTable();
    const UINT nHash = HashKey(key);
    const UINT nSlot = FindSlot(key, nHash);
    const SLOT slot = m_pSlots[nSlot];
    CAssoc* pAssoc = slot ? SlotAssoc(slot) : Insert(nSlot, CString(key), nHash);
    rpKey = &pAssoc->m_key;
    return pAssoc->m_value;
}

CMapStringToOb::CAssoc* CMapStringToOb::Insert(UINT nSlot, const CString& key, UINT nHash) {
    void* pBlock = SmallBlockPool::Allocate(sizeof(CAssoc));
    auto* pAssoc = new (pBlock) CAssoc{key, nullptr};
    m_pSlots[nSlot] = MakeSlot(pAssoc, nHash);
    ++m_nCount;
    m_nLowestUsed = std::min(m_nLowestUsed, nSlot);
    return pAssoc;
}

void CMapStringToOb::GrowTable() {
    const UINT nNewSize = m_nHashTableSize ? m_nHashTableSize * 2 : INITIAL_TABLE_SIZE;
    auto* pNewSlots = static_cast<SLOT*>(std::calloc(nNewSize, sizeof(SLOT)));
    if (!pNewSlots)
        throw std::bad_alloc();
    const UINT nNewMask = nNewSize - 1;
    for (UINT i = 0; i < m_nHashTableSize; ++i) {
        const SLOT slot = m_pSlots[i];
        if (!slot)
            continue;
        UINT nSlot = HashKey(SlotAssoc(slot)->m_key) & nNewMask;
        while (pNewSlots[nSlot])
            nSlot = (nSlot + 1) & nNewMask;
        pNewSlots[nSlot] = slot;
    }
    std::free(m_pSlots);
    m_pSlots = pNewSlots;
    m_nHashTableSize = nNewSize;
    m_nLowestUsed = 0;
}

BOOL CMapStringToOb::RemoveKey(LPCSTR key) {
    if (!m_pSlots)
        return FALSE;
    const UINT nSlot = FindSlot(key, HashKey(key));
    if (!m_pSlots[nSlot])
        return FALSE;
    RemoveSlot(nSlot);
    return TRUE;
}

BOOL CMapStringToOb::RemoveFirst(CObject*& rValue) {
    if (m_nCount == 0)
        return FALSE;
    while (!m_pSlots[m_nLowestUsed])
        ++m_nLowestUsed;
    rValue = SlotAssoc(m_pSlots[m_nLowestUsed])->m_value;
    RemoveSlot(m_nLowestUsed);
    return TRUE;
}

void CMapStringToOb::Swap(CMapStringToOb& other) noexcept {
    std::swap(m_pSlots, other.m_pSlots);
    std::swap(m_nHashTableSize, other.m_nHashTableSize);
    std::swap(m_nCount, other.m_nCount);
    std::swap(m_nLowestUsed, other.m_nLowestUsed);
}

void CMapStringToOb::RemoveSlot(UINT nHole) {
    CAssoc* pAssoc = SlotAssoc(m_pSlots[nHole]);
    pAssoc->~CAssoc();
    SmallBlockPool::Free(pAssoc, sizeof(CAssoc));
    --m_nCount;
    // Entries further along the run move back into the hole when their own slot does not lie
    // between the hole and where they are, so every key stays reachable from its slot. An
    // entry only ever moves into a slot that held one, so none comes to lie below
    // m_nLowestUsed.
    const UINT nMask = m_nHashTableSize - 1;
    for (UINT nNext = (nHole + 1) & nMask; m_pSlots[nNext]; nNext = (nNext + 1) & nMask) {
        const UINT nHome = HashKey(SlotAssoc(m_pSlots[nNext])->m_key) & nMask;
        const bool bStays = ((nNext - nHome) & nMask) < ((nNext - nHole) & nMask);
        if (bStays)
            continue;
        m_pSlots[nHole] = m_pSlots[nNext];
        nHole = nNext;
    }
    m_pSlots[nHole] = 0;
}

void CMapStringToOb::RemoveAll() {
    for (UINT i = 0; i < m_nHashTableSize; ++i) {
        if (m_pSlots[i]) {
            CAssoc* pAssoc = SlotAssoc(m_pSlots[i]);
            pAssoc->~CAssoc();
            SmallBlockPool::Free(pAssoc, sizeof(CAssoc));
        }
    }
    std::free(m_pSlots);
    m_pSlots = nullptr;
    m_nHashTableSize = 0;
    m_nCount = 0;
    m_nLowestUsed = 0;
}

POSITION CMapStringToOb::FirstAssocFrom(UINT nSlot) const {
    for (; nSlot < m_nHashTableSize; ++nSlot) {
        if (m_pSlots[nSlot])
            return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(nSlot) + 1);
    }
    return nullptr;
}

POSITION CMapStringToOb::GetStartPosition() const {
    return FirstAssocFrom(0);
}

const CMapStringToOb::CAssoc* CMapStringToOb::StepAssoc(POSITION& rNextPosition) const {
    assert(rNextPosition && "no further entry in the map");
    const auto nSlot = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(rNextPosition) - 1);
    rNextPosition = FirstAssocFrom(nSlot + 1);
    return SlotAssoc(m_pSlots[nSlot]);
}

void CMapStringToOb::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CObject*& rValue) const {
    const CAssoc* pAssoc = StepAssoc(rNextPosition);
    rKey = pAssoc->m_key;
    rValue = pAssoc->m_value;
}

void CMapStringToOb::GetNextAssoc(POSITION& rNextPosition, LPCSTR& rKey, CObject*& rValue) const {
    const CAssoc* pAssoc = StepAssoc(rNextPosition);
    rKey = pAssoc->m_key;
    rValue = pAssoc->m_value;
}
