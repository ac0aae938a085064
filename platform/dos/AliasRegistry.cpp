#include "AliasRegistry.h"

#include "dos/ShortName.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <vector>

namespace {

// A name is kept as a 32-bit fingerprint, not as its text: two different names are taken for
// one only when both their aliases and their fingerprints agree, which for a million long
// names is less likely than one in 10^8, and the table costs 12 bytes a slot instead of the
// names.
struct CSlot {
    std::uint32_t m_nAliasLow = 0; // the alias's packed number; 0: free
    std::uint32_t m_nAliasHigh = 0;
    std::uint32_t m_nName = 0;

    std::uint64_t Alias() const { return std::uint64_t{m_nAliasHigh} << 32 | m_nAliasLow; }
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
constexpr std::array<unsigned char, 256> MakeDigits() {
    constexpr std::string_view DIGITS = ".0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!#$%&'()-@^_`{}~";
    std::array<unsigned char, 256> arrDigits{};
    for (std::size_t i = 0; i < DIGITS.size(); ++i)
        arrDigits[static_cast<unsigned char>(DIGITS[i])] = static_cast<unsigned char>(i + 1);
    return arrDigits;
}

constexpr std::array<unsigned char, 256> g_arrDigits = MakeDigits();

std::uint64_t PackAlias(const char* pszAlias) {
    assert(pszAlias[0] == '~' && "every alias begins with '~'");
    std::uint64_t nPacked = 0;
    for (const char* pch = pszAlias + 1; *pch; ++pch)
        nPacked = nPacked * 54 + g_arrDigits[static_cast<unsigned char>(*pch)];
    return nPacked;
}

// Unrelated to the hash the alias shows: a polynomial over the upper-cased bytes, then the
// SplitMix64 finaliser.
std::uint32_t Fingerprint(std::string_view strHost) {
    std::uint64_t nHash = strHost.size();
    for (char ch : strHost)
        nHash = nHash * 0x9E3779B97F4A7C15ULL + static_cast<unsigned char>(CShortName::ToUpper(ch));
    nHash ^= nHash >> 30;
    nHash *= 0xBF58476D1CE4E5B9ULL;
    nHash ^= nHash >> 27;
    nHash *= 0x94D049BB133111EBULL;
    return static_cast<std::uint32_t>(nHash ^ (nHash >> 31));
}

std::size_t Probe(const std::vector<CSlot>& arrSlots, std::uint64_t nAlias) {
    const std::size_t nMask = arrSlots.size() - 1;
    // The alias is mostly hash digits already; the multiply spreads the extension's part.
    std::size_t nSlot = static_cast<std::size_t>((nAlias * 0x9E3779B97F4A7C15ULL) >> 20) & nMask;
    while (arrSlots[nSlot].Alias() != 0 && arrSlots[nSlot].Alias() != nAlias)
        nSlot = (nSlot + 1) & nMask;
    return nSlot;
}

void Grow(CTable& table) {
    std::vector<CSlot> arrOld = std::move(table.m_arrSlots);
    table.m_arrSlots.assign(arrOld.size() * 2, CSlot{});
    for (const CSlot& slot : arrOld) {
        if (slot.Alias() != 0)
            table.m_arrSlots[Probe(table.m_arrSlots, slot.Alias())] = slot;
    }
}

} // namespace

bool CAliasRegistry::Claim(const char* pszAlias, std::string_view strHost) {
    CTable& table = Table();
    const std::uint64_t nAlias = PackAlias(pszAlias);
    const std::uint32_t nName = Fingerprint(strHost);
    CSlot& slot = table.m_arrSlots[Probe(table.m_arrSlots, nAlias)];
    if (slot.Alias() != 0)
        return slot.m_nName == nName;
    slot = {static_cast<std::uint32_t>(nAlias), static_cast<std::uint32_t>(nAlias >> 32), nName};
    // Up to seven eighths full: a probe then takes some 30 slots at worst, read in a row,
    // and a claim is made once per long name a listing holds.
    if (++table.m_nUsed * 8 > table.m_arrSlots.size() * 7)
        Grow(table);
    return true;
}
