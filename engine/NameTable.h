// The names of a search's index, each once: a hash table of small fixed entries, for the
// millions of names a large drive holds. Internal to the engine.
#pragma once

#include "core/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A name and where its first file was met, or, once it has more than one, its group. 24 bytes.
struct CNameEntry {
    static constexpr std::size_t MAX_NAME = 12;

    enum : BYTE {
        FIRST_LATER, // found once: the first file is to be found again, m_nKey its inode's low bits
        FIRST_ASIDE, // found once: its status is aside, m_nKey its index there
        FIRST_LOST,  // found once: its status could not be had then, m_nKey why (an errno value)
        GROUPED,     // found more than once: m_nKey is its group's index
    };

    char m_szName[MAX_NAME + 1]; // zero-padded
    BYTE m_nState;
    WORD m_wNameHash;     // with m_nKey, which entry the first file was (FIRST_LATER)
    std::uint32_t m_nDir; // the first file's directory, while found once
    std::uint32_t m_nKey;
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
    std::uint32_t TagOf(std::uint64_t nHash) const;
    std::size_t StartOf(std::uint64_t nHash) const;
    std::uint32_t IndexMask() const;
    CNameEntry& EntryAt(std::uint32_t nIndex) const;
    static bool HasKey(const CNameEntry& entry, const CKey& key);
    // The slot that holds key, or the free one where it would go.
    std::size_t Probe(const CKey& key, std::uint64_t nHash) const;
    void Grow();

    // Chosen afresh for each run: names made to share a slot in one run do not in the next.
    std::uint64_t m_nSeed;
    std::uint32_t m_nCount = 0;
    std::vector<std::unique_ptr<CNameEntry[]>> m_arrChunks;
    // A name's entry's index + 1 in the low m_nIndexBits bits, the top bits of its hash above
    // them, so that most entries that are not the name are told so without a look at them;
    // 0 is free. At most 70% taken; fewer than 2 to the m_nIndexBits slots.
    std::vector<std::uint32_t> m_arrSlots;
    int m_nIndexBits;
};
