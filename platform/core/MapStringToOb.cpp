#include "core/MapStringToOb.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)

namespace {

// The sanitizer sees no entry of a chunk as a heap block of its own: the places of the
// chunks that hold no entry are marked unusable instead, so that a value reference kept after
// its entry was removed is caught.
void MarkUnused([[maybe_unused]] void* pPlace, [[maybe_unused]] std::size_t nSize) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(pPlace, nSize);
#endif
}

void MarkUsed([[maybe_unused]] void* pPlace, [[maybe_unused]] std::size_t nSize) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(pPlace, nSize);
#endif
}

constexpr UINT INITIAL_TABLE_SIZE = 16;
// A slot keeps at least one bit of the hash above the entry's index.
constexpr UINT MAX_TABLE_SIZE = 1u << 31;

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

UINT CMapStringToOb::FindSlot(LPCSTR key, UINT nHash) const {
    for (UINT nSlot = nHash & m_nSlotMask;; nSlot = (nSlot + 1) & m_nSlotMask) {
        const SLOT slot = m_pSlots[nSlot];
        if (!slot)
            return nSlot;
        if (SlotTagIs(slot, nHash) && slot != RemovedSlot() &&
            std::strcmp(AssocAt(SlotIndex(slot)).m_key, key) == 0)
            return nSlot;
    }
}

UINT CMapStringToOb::SlotOfIndex(UINT nIndex) const {
    const UINT nHash = HashKey(AssocAt(nIndex).m_key);
    const SLOT slot = MakeSlot(nIndex, nHash);
    UINT nSlot = nHash & m_nSlotMask;
    while (m_pSlots[nSlot] != slot)
        nSlot = (nSlot + 1) & m_nSlotMask;
    return nSlot;
}

BOOL CMapStringToOb::Lookup(LPCSTR key, CObject*& rValue) const {
    if (!m_pSlots)
        return FALSE;
    const SLOT slot = m_pSlots[FindSlot(key, HashKey(key))];
    if (!slot)
        return FALSE;
    rValue = AssocAt(SlotIndex(slot)).m_value;
    return TRUE;
}

void CMapStringToOb::SetAt(const CString& key, CObject* newValue) {
    (*this)[key] = newValue;
}

CObject*& CMapStringToOb::operator[](const CString& key) {
    if (IsFull())
        RebuildTable();
    const UINT nHash = HashKey(key);
    const UINT nSlot = FindSlot(key, nHash);
    const SLOT slot = m_pSlots[nSlot];
    return (slot ? &AssocAt(SlotIndex(slot)) : Insert(nSlot, key, nHash))->m_value;
}

CObject*& CMapStringToOb::FindOrAdd(LPCSTR key, const CString*& rpKey) {
    if (IsFull())
        RebuildTable();
    const UINT nHash = HashKey(key);
    const UINT nSlot = FindSlot(key, nHash);
    const SLOT slot = m_pSlots[nSlot];
    CAssoc* pAssoc = slot ? &AssocAt(SlotIndex(slot)) : Insert(nSlot, CString(key), nHash);
    rpKey = &pAssoc->m_key;
    return pAssoc->m_value;
}

void CMapStringToOb::AddChunk() {
    // The place first, so that a chunk is never left without one.
    m_arrChunks.push_back(nullptr);
    void* pChunk = std::malloc(sizeof(CAssoc) << CHUNK_SHIFT);
    if (!pChunk) {
        m_arrChunks.pop_back();
        throw std::bad_alloc();
    }
    m_arrChunks.back() = static_cast<CAssoc*>(pChunk);
    MarkUnused(pChunk, sizeof(CAssoc) << CHUNK_SHIFT);
}

CMapStringToOb::CAssoc* CMapStringToOb::Insert(UINT nSlot, CString key, UINT nHash) {
    const auto nIndex = static_cast<UINT>(m_nCount);
    if ((nIndex >> CHUNK_SHIFT) == m_arrChunks.size())
        AddChunk();
    MarkUsed(&AssocAt(nIndex), sizeof(CAssoc));
    auto* pAssoc = new (&AssocAt(nIndex)) CAssoc{std::move(key), nullptr};
    m_pSlots[nSlot] = MakeSlot(nIndex, nHash);
    ++m_nCount;
    return pAssoc;
}

bool CMapStringToOb::IsFull() const {
    return (std::uint64_t{static_cast<UINT>(m_nCount)} + m_nRemoved + 1) * 4 >
           std::uint64_t{m_nHashTableSize} * 3;
}

void CMapStringToOb::RebuildTable() {
    // The same size without the removed slots while the entries fill at most half of it, so
    // that a quarter is free again until the next rebuild; else twice the size.
    UINT nNewSize = m_nHashTableSize;
    if (!nNewSize)
        nNewSize = INITIAL_TABLE_SIZE;
    else if ((std::uint64_t{static_cast<UINT>(m_nCount)} + 1) * 2 > nNewSize)
        nNewSize *= 2;
    if (nNewSize > MAX_TABLE_SIZE || nNewSize < m_nHashTableSize)
        throw std::bad_alloc();
    auto* pNewSlots = static_cast<SLOT*>(std::calloc(nNewSize, sizeof(SLOT)));
    if (!pNewSlots)
        throw std::bad_alloc();
    std::free(m_pSlots);
    m_pSlots = pNewSlots;
    m_nHashTableSize = nNewSize;
    m_nSlotMask = nNewSize - 1;
    m_nRemoved = 0;
    // The entries are read in the order they lie, not in the old table's.
    for (UINT nIndex = 0; nIndex < static_cast<UINT>(m_nCount); ++nIndex) {
        const UINT nHash = HashKey(AssocAt(nIndex).m_key);
        UINT nSlot = nHash & m_nSlotMask;
        while (m_pSlots[nSlot])
            nSlot = (nSlot + 1) & m_nSlotMask;
        m_pSlots[nSlot] = MakeSlot(nIndex, nHash);
    }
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
    // The entry added last: no other entry has to move into its place.
    const auto nLast = static_cast<UINT>(m_nCount - 1);
    rValue = AssocAt(nLast).m_value;
    RemoveSlot(SlotOfIndex(nLast));
    return TRUE;
}

void CMapStringToOb::Swap(CMapStringToOb& other) noexcept {
    std::swap(m_pSlots, other.m_pSlots);
    std::swap(m_nHashTableSize, other.m_nHashTableSize);
    std::swap(m_nSlotMask, other.m_nSlotMask);
    std::swap(m_nCount, other.m_nCount);
    std::swap(m_nRemoved, other.m_nRemoved);
    m_arrChunks.swap(other.m_arrChunks);
}

void CMapStringToOb::RemoveSlot(UINT nSlot) {
    // The slot is marked, not emptied, so that the keys further along its run stay reachable
    // without rehashing them; the next rebuild of the table drops the marks.
    const UINT nIndex = SlotIndex(m_pSlots[nSlot]);
    m_pSlots[nSlot] = RemovedSlot();
    ++m_nRemoved;
    // The entry added last takes the removed one's place, so that the entries stay in a row.
    const auto nLast = static_cast<UINT>(m_nCount - 1);
    CAssoc& assoc = AssocAt(nIndex);
    if (nIndex != nLast) {
        CAssoc& last = AssocAt(nLast);
        m_pSlots[SlotOfIndex(nLast)] = MakeSlot(nIndex, HashKey(last.m_key));
        std::swap(assoc.m_key, last.m_key);
        assoc.m_value = last.m_value;
    }
    AssocAt(nLast).~CAssoc();
    MarkUnused(&AssocAt(nLast), sizeof(CAssoc));
    --m_nCount;
    if ((nLast & CHUNK_MASK) == 0) {
        MarkUsed(m_arrChunks.back(), sizeof(CAssoc) << CHUNK_SHIFT);
        std::free(m_arrChunks.back());
        m_arrChunks.pop_back();
    }
    if (m_nCount == 0) {
        std::memset(m_pSlots, 0, std::size_t{m_nHashTableSize} * sizeof(SLOT));
        m_nRemoved = 0;
    }
}

void CMapStringToOb::RemoveAll() {
    for (UINT nIndex = 0; nIndex < static_cast<UINT>(m_nCount); ++nIndex)
        AssocAt(nIndex).~CAssoc();
    for (CAssoc* pChunk : m_arrChunks) {
        MarkUsed(pChunk, sizeof(CAssoc) << CHUNK_SHIFT);
        std::free(pChunk);
    }
    std::vector<CAssoc*>().swap(m_arrChunks);
    std::free(m_pSlots);
    m_pSlots = nullptr;
    m_nHashTableSize = 0;
    m_nSlotMask = 0;
    m_nCount = 0;
    m_nRemoved = 0;
}

// A position is an entry's index + 1; iteration goes from the entry added last to the first.
POSITION CMapStringToOb::GetStartPosition() const {
    return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(m_nCount));
}

const CMapStringToOb::CAssoc* CMapStringToOb::StepAssoc(POSITION& rNextPosition) const {
    assert(rNextPosition && "no further entry in the map");
    const auto nIndex = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(rNextPosition) - 1);
    rNextPosition = reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(nIndex));
    return &AssocAt(nIndex);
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
