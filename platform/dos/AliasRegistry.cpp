#include "AliasRegistry.h"

#include "KeyedHash.h"
#include "dos/ShortName.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A name is kept as a 64-bit hash of its upper-cased bytes under the run's key (KeyedHash.h),
// not as its text. Anyone can make two names that share an alias, an unkeyed hash; without the
// key, drawn afresh for each run and never out of the process, no one can make their keyed
// hashes agree too, and by chance two names agree once in 2^64. A slot costs 16 bytes instead
// of a name.
struct CSlot {
    std::uint64_t m_nAlias = 0; // the alias's packed number; 0: free
    std::uint64_t m_nName = 0;
};

struct CTable {
    std::vector<CSlot> m_arrSlots = std::vector<CSlot>(1024);
    std::size_t m_nUsed = 0;
    // Where a name is upper-cased before it is hashed: it keeps its room, so that a claim
    // allocates nothing once the longest name has been met.
    std::string m_strUpper;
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

std::uint64_t NameHash(std::string& strUpper, std::string_view strHost) {
    strUpper.assign(strHost);
    for (char& ch : strUpper)
        ch = CShortName::ToUpper(ch);
    return KeyedHash(strUpper.data(), strUpper.size());
}

std::size_t Probe(const std::vector<CSlot>& arrSlots, std::uint64_t nAlias) {
    // The alias is mostly hash digits already; the multiply spreads the extension's part. The
    // top half of that times the table's size gives a slot without a division.
    const std::uint64_t nMixed = (nAlias * 0x9E3779B97F4A7C15ULL) >> 32;
    std::size_t nSlot = static_cast<std::size_t>((nMixed * arrSlots.size()) >> 32);
    while (arrSlots[nSlot].m_nAlias != 0 && arrSlots[nSlot].m_nAlias != nAlias) {
        if (++nSlot == arrSlots.size())
            nSlot = 0;
    }
    return nSlot;
}

// By half again rather than double: a table just grown is still seven twelfths full, some 27
// bytes an alias at worst.
void Grow(CTable& table) {
    std::vector<CSlot> arrOld = std::move(table.m_arrSlots);
    table.m_arrSlots.assign(arrOld.size() + arrOld.size() / 2, CSlot{});
    assert(table.m_arrSlots.size() <= (std::size_t{1} << 32) &&
           "a slot is found from 32 bits of the alias");
    for (const CSlot& slot : arrOld) {
        if (slot.m_nAlias != 0)
            table.m_arrSlots[Probe(table.m_arrSlots, slot.m_nAlias)] = slot;
    }
}

} // namespace

bool CAliasRegistry::Claim(const char* pszAlias, std::string_view strHost) {
    CTable& table = Table();
    const std::uint64_t nAlias = PackAlias(pszAlias);
    const std::uint64_t nName = NameHash(table.m_strUpper, strHost);
    CSlot& slot = table.m_arrSlots[Probe(table.m_arrSlots, nAlias)];
    if (slot.m_nAlias != 0)
        return slot.m_nName == nName;
    slot = {nAlias, nName};
    // Up to seven eighths full: a probe then takes some 30 slots at worst, read in a row,
    // and a claim is made once per long name a listing holds.
    if (++table.m_nUsed * 8 > table.m_arrSlots.size() * 7)
        Grow(table);
    return true;
}
