#include "AliasRegistry.h"

#include "dos/ShortName.h"

#include <cassert>
#include <cstdint>
#include <vector>

namespace {

// A name is kept as a 64-bit fingerprint, not as its text: two different names are taken for
// one only when both their aliases and their fingerprints agree, which for a million names is
// less likely than one in 10^18, and the table costs 16 bytes a slot instead of the names.
struct CSlot {
    std::uint64_t m_nAlias = 0; // 0: free
    std::uint64_t m_nName = 0;
};

struct CTable {
    std::vector<CSlot> m_arrSlots = std::vector<CSlot>(1024);
    std::size_t m_nUsed = 0;
};

CTable& Table() {
    static auto* s_pTable = new CTable;
    return *s_pTable;
}

// A short name holds at most 12 characters, among them '~', which every alias begins with
// and which is left out; the other 11 are valid characters or '.', each a digit 1..53 of a
// base-54 number below 54^11 < 2^64, so different short names give different numbers.
std::uint64_t PackAlias(const char* pszAlias) {
    static constexpr std::string_view DIGITS =
        ".0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!#$%&'()-@^_`{}~";
    assert(pszAlias[0] == '~' && "every alias begins with '~'");
    std::uint64_t nPacked = 0;
    for (const char* pch = pszAlias + 1; *pch; ++pch)
        nPacked = nPacked * 54 + DIGITS.find(*pch) + 1;
    return nPacked;
}

// Unrelated to the hash the alias shows: a polynomial over the upper-cased bytes, then the
// SplitMix64 finaliser.
std::uint64_t Fingerprint(std::string_view strHost) {
    std::uint64_t nHash = strHost.size();
    for (char ch : strHost)
        nHash = nHash * 0x9E3779B97F4A7C15ULL + static_cast<unsigned char>(CShortName::ToUpper(ch));
    nHash ^= nHash >> 30;
    nHash *= 0xBF58476D1CE4E5B9ULL;
    nHash ^= nHash >> 27;
    nHash *= 0x94D049BB133111EBULL;
    return nHash ^ (nHash >> 31);
}

std::size_t Probe(const std::vector<CSlot>& arrSlots, std::uint64_t nAlias) {
    const std::size_t nMask = arrSlots.size() - 1;
    // The alias is mostly hash digits already; the multiply spreads the extension's part.
    std::size_t nSlot = static_cast<std::size_t>((nAlias * 0x9E3779B97F4A7C15ULL) >> 20) & nMask;
    while (arrSlots[nSlot].m_nAlias != 0 && arrSlots[nSlot].m_nAlias != nAlias)
        nSlot = (nSlot + 1) & nMask;
    return nSlot;
}

void Grow(CTable& table) {
    std::vector<CSlot> arrOld = std::move(table.m_arrSlots);
    table.m_arrSlots.assign(arrOld.size() * 2, CSlot{});
    for (const CSlot& slot : arrOld) {
        if (slot.m_nAlias != 0)
            table.m_arrSlots[Probe(table.m_arrSlots, slot.m_nAlias)] = slot;
    }
}

} // namespace

bool CAliasRegistry::Claim(const char* pszAlias, std::string_view strHost) {
    CTable& table = Table();
    const std::uint64_t nAlias = PackAlias(pszAlias);
    const std::uint64_t nName = Fingerprint(strHost);
    CSlot& slot = table.m_arrSlots[Probe(table.m_arrSlots, nAlias)];
    if (slot.m_nAlias != 0)
        return slot.m_nName == nName;
    slot = {nAlias, nName};
    // Kept at most three quarters full, so that a probe stays short.
    if (++table.m_nUsed * 4 > table.m_arrSlots.size() * 3)
        Grow(table);
    return true;
}
