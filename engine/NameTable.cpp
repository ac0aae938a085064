#include "engine/NameTable.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <random>

static_assert(sizeof(CNameEntry) == 24, "a search keeps one entry per name found");

namespace {

constexpr std::size_t MIN_SLOTS = 1024;

// Bits enough for every number below nSlots.
int IndexBitsFor(std::size_t nSlots) {
    int nBits = 0;
    while (nBits < 32 && (std::size_t{1} << nBits) < nSlots)
        ++nBits;
    return nBits;
}

std::uint64_t Mix(std::uint64_t nValue) {
    nValue ^= nValue >> 32;
    nValue *= 0xD6E8FEB86659FD93u;
    nValue ^= nValue >> 32;
    nValue *= 0xD6E8FEB86659FD93u;
    return nValue ^ (nValue >> 32);
}

} // namespace

CNameTable::CNameTable()
    : m_nSeed(std::random_device{}() | std::uint64_t{std::random_device{}()} << 32),
      m_arrSlots(MIN_SLOTS, 0), m_nIndexBits(IndexBitsFor(MIN_SLOTS)) {}

std::uint32_t CNameTable::TagOf(std::uint64_t nHash) const {
    // The top bits, which choose no slot.
    return m_nIndexBits >= 32
               ? 0
               : static_cast<std::uint32_t>(nHash >> (32 + m_nIndexBits)) << m_nIndexBits;
}

CNameTable::CKey CNameTable::KeyOf(const char* pszName) {
    char achName[2 * sizeof(std::uint64_t)] = {};
    const std::size_t nLength = std::strlen(pszName);
    assert(nLength <= CNameEntry::MAX_NAME && "an 8.3 name");
    std::memcpy(achName, pszName, nLength < CNameEntry::MAX_NAME ? nLength : CNameEntry::MAX_NAME);
    return KeyOfPadded(achName);
}

CNameTable::CKey CNameTable::KeyOfPadded(const char* pchName) {
    CKey key;
    std::memcpy(&key.m_nLow, pchName, sizeof key.m_nLow);
    std::memcpy(&key.m_nHigh, pchName + sizeof key.m_nLow, sizeof key.m_nHigh);
    return key;
}

CNameTable::CKey CNameTable::KeyOf(const CNameEntry& entry) {
    // The key's bytes after the name's NUL are 0, as the entry's are.
    char achName[2 * sizeof(std::uint64_t)] = {};
    std::memcpy(achName, entry.m_szName, sizeof entry.m_szName);
    return KeyOfPadded(achName);
}

std::uint64_t CNameTable::HashOf(const CKey& key) const {
    return Mix(Mix(key.m_nLow ^ m_nSeed) + key.m_nHigh);
}

CNameEntry& CNameTable::EntryAt(std::uint32_t nIndex) const {
    return m_arrChunks[nIndex / CHUNK_ENTRIES][nIndex % CHUNK_ENTRIES];
}

bool CNameTable::HasKey(const CNameEntry& entry, const CKey& key) {
    const CKey stored = KeyOf(entry);
    return stored.m_nLow == key.m_nLow && stored.m_nHigh == key.m_nHigh;
}

std::size_t CNameTable::StartOf(std::uint64_t nHash) const {
    // The low half of the hash times the table's size: a slot without a division.
    return static_cast<std::size_t>(((nHash & 0xFFFFFFFFu) * m_arrSlots.size()) >> 32);
}

std::uint32_t CNameTable::IndexMask() const {
    return m_nIndexBits >= 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << m_nIndexBits) - 1;
}

std::size_t CNameTable::Probe(const CKey& key, std::uint64_t nHash) const {
    const std::uint32_t nTag = TagOf(nHash);
    const std::uint32_t nIndexMask = IndexMask();
    for (std::size_t nSlot = StartOf(nHash);;
         nSlot = nSlot + 1 == m_arrSlots.size() ? 0 : nSlot + 1) {
        const std::uint32_t nValue = m_arrSlots[nSlot];
        if (nValue == 0 ||
            ((nValue & ~nIndexMask) == nTag && HasKey(EntryAt((nValue & nIndexMask) - 1), key)))
            return nSlot;
    }
}

const CNameEntry* CNameTable::Find(const char* pszName) const {
    const CKey key = KeyOf(pszName);
    const std::uint32_t nValue = m_arrSlots[Probe(key, HashOf(key))];
    return nValue == 0 ? nullptr : &EntryAt((nValue & IndexMask()) - 1);
}

CNameEntry& CNameTable::FindOrAdd(const char* pszName, bool& bAdded) {
    const CKey key = KeyOf(pszName);
    const std::uint64_t nHash = HashOf(key);
    std::size_t nSlot = Probe(key, nHash);
    bAdded = m_arrSlots[nSlot] == 0;
    if (!bAdded)
        return EntryAt((m_arrSlots[nSlot] & IndexMask()) - 1);
    if (10 * (m_nCount + std::size_t{1}) > 7 * m_arrSlots.size()) {
        Grow();
        nSlot = Probe(key, nHash);
    }
    if (m_nCount % CHUNK_ENTRIES == 0)
        m_arrChunks.push_back(std::make_unique<CNameEntry[]>(CHUNK_ENTRIES));
    CNameEntry& entry = EntryAt(m_nCount);
    std::memcpy(entry.m_szName, pszName, std::min(std::strlen(pszName), CNameEntry::MAX_NAME));
    m_arrSlots[nSlot] = TagOf(nHash) | ++m_nCount;
    return entry;
}

// By half again rather than double: a table just grown is still nearly half full.
void CNameTable::Grow() {
    m_arrSlots.assign(m_arrSlots.size() + m_arrSlots.size() / 2, 0);
    assert(m_arrSlots.size() <= (std::size_t{1} << 32) &&
           "a slot is found from 32 bits of the hash");
    m_nIndexBits = IndexBitsFor(m_arrSlots.size());
    // The entries in their own order, which reads them as they lie, not as the slots scatter them.
    for (std::uint32_t nIndex = 0; nIndex < m_nCount; ++nIndex) {
        const std::uint64_t nHash = HashOf(KeyOf(EntryAt(nIndex)));
        std::size_t nSlot = StartOf(nHash);
        while (m_arrSlots[nSlot] != 0)
            nSlot = nSlot + 1 == m_arrSlots.size() ? 0 : nSlot + 1;
        m_arrSlots[nSlot] = TagOf(nHash) | (nIndex + 1);
    }
}
