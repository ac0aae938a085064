#include "AliasRegistry.h"

#include "dos/ShortName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The registry is the process's: every alias here carries an extension no other test's names
// have, so that what other tests claimed cannot stand in the way.
std::string RunAlias(std::uint32_t nNumber) {
    constexpr std::string_view BASE32 = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    std::string strAlias = "~";
    for (int i = 0; i < 7; ++i, nNumber >>= 5)
        strAlias += BASE32[nNumber & 31];
    return strAlias + ".RUN";
}

std::string Lower(std::string str) {
    for (char& ch : str)
        ch = CShortName::ToLower(ch);
    return str;
}

// The two names agree under an unkeyed 32-bit hash of their upper-cased bytes (a polynomial
// with the SplitMix64 finaliser), a pair a birthday search finds in a second: whatever the
// registry keeps of a name, it must still tell them apart.
TEST(AliasRegistryTest, AnotherNameIsRefusedTheSameNameInAnyCaseAccepted) {
    const char* pszAlias = "~CRAFTED.PDF";
    ASSERT_TRUE(CAliasRegistry::Claim(pszAlias, "Scan 0060099.pdf"));
    EXPECT_FALSE(CAliasRegistry::Claim(pszAlias, "Scan 0120526.pdf")) << "a false twin";
    EXPECT_TRUE(CAliasRegistry::Claim(pszAlias, "SCAN 0060099.PDF"));
    EXPECT_TRUE(CAliasRegistry::Claim(pszAlias, "scan 0060099.pdf"));
    EXPECT_FALSE(CAliasRegistry::Claim(pszAlias, "SCAN 0120526.PDF"));
}

// Distinct names drawn onto 17 bits of a multiplicative hash of their number, some 130,000
// aliases for 300,000 names, so that most aliases are claimed again by other names while the
// table grows many times over.
TEST(AliasRegistryTest, ManyNamesEachAcceptedExactlyWhenTheirAliasIsFreeOrTheirs) {
    constexpr std::uint32_t NAMES = 300000;
    const auto Name = [](std::uint32_t i) { return "Holiday Photo " + std::to_string(i) + ".run"; };
    const auto AliasOf = [](std::uint32_t i) {
        return RunAlias((i * 2654435761u >> 15) * 0x9E3779B1u);
    };
    std::unordered_map<std::string, std::uint32_t> mapHolders;
    std::uint32_t nWrong = 0;
    std::string strFirstWrong;
    const auto Check = [&](std::uint32_t i, const std::string& strHost, bool bExpected) {
        if (CAliasRegistry::Claim(AliasOf(i).c_str(), strHost) == bExpected)
            return;
        if (nWrong++ == 0)
            strFirstWrong = strHost + (bExpected ? " refused" : " accepted");
    };
    for (std::uint32_t i = 0; i < NAMES; ++i)
        Check(i, Name(i), mapHolders.try_emplace(AliasOf(i), i).second);
    for (std::uint32_t i = 0; i < NAMES; ++i)
        Check(i, Lower(Name(i)), mapHolders.at(AliasOf(i)) == i);
    EXPECT_EQ(nWrong, 0u) << "first: " << strFirstWrong;
    EXPECT_LT(mapHolders.size(), NAMES) << "every alias claimed once: nothing was refused";
}

} // namespace
