// The names of a search's index, each once: a hash table of small fixed entries, for the
// millions of names a large drive holds. Internal to the engine.
#pragma once

#include "core/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A name and where its first file was met. 32 bytes.
struct CNameEntry {
    static constexpr std::size_t MAX_NAME = 12;

    char m_szName[MAX_NAME + 1]; // zero-padded
    bool m_bFirstLater;          // the first file is to be found again (else its status is aside)
    WORD m_wNameHash;            // with m_nFirstKey, which entry the first file was
    std::uint32_t m_nDir;        // the first file's directory
    std::uint32_t m_nGroup;      // 0 while the name is found once, else its group's index + 1
    std::uint64_t m_nFirstKey;   // the first file's inode, or the index of its status aside
};

class CNameTable {
public:
    CNameTable();

    // The entry of pszName (at most MAX_NAME characters); a new one is zero but for its name,
    // and bAdded is set.
    CNameEntry& FindOrAdd(const char* pszName, bool& bAdded);
    const CNameEntry* Find(const char* pszName) const;

private:
    static constexpr std::size_t CHUNK_ENTRIES = std::size_t{1} << 14;

    struct CKey {
        std::uint64_t m_nLow = 0;
        std::uint64_t m_nHigh = 0;
    };
    static CKey KeyOf(const char* pszName);
    static CKey KeyOf(const CNameEntry& entry);
    static CKey KeyOfPadded(const char* pchName);
    std::uint64_t HashOf(const CKey& key) const;
    CNameEntry& EntryAt(std::uint32_t nIndex) const;
    static bool HasKey(const CNameEntry& entry, const CKey& key);
    // The slot that holds key, or the free one where it would go.
    std::size_t Probe(const CKey& key, std::uint64_t nHash) const;
    void Grow();

    // Chosen afresh for each run: names made to share a slot in one run do not in the next.
    std::uint64_t m_nSeed;
    std::uint32_t m_nCount = 0;
    std::vector<std::unique_ptr<CNameEntry[]>> m_arrChunks;
    // The upper half of a name's hash, then its entry's index + 1; 0 is free. A power of two,
    // at most 70% taken.
    std::vector<std::uint64_t> m_arrSlots;
};
