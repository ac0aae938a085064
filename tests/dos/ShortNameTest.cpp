/*
 * Checks how host file names become names of the 8.3 form. A name that already fits is only
 * upper-cased; another one gets an alias with a tilde, computed from the name and a round number.
 * MakePrimary chooses between the two and agrees with round 0 of MakeAlias, while higher rounds
 * give other aliases for the same name. Normalize works the other way round, on a name typed or
 * stored as a short one.
 */
#include "dos/ShortName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The buffer has room for the longest short name and its terminating zero.
std::string Primary(const std::string& strHost) {
    char szShort[CShortName::MAX_LENGTH + 1];
    CShortName::MakePrimary(strHost, szShort);
    return szShort;
}

std::string Alias(const std::string& strHost, unsigned nRound) {
    char szShort[CShortName::MAX_LENGTH + 1];
    CShortName::MakeAlias(strHost, nRound, szShort);
    return szShort;
}

// Each name breaks the short form in some way: nine characters before the dot, four after it, a
// second dot, a leading or trailing dot, spaces, or characters such as '+', ';' and bytes outside
// ASCII. Tests below run over the whole list, so a name added here must not be a valid short name.
const std::vector<std::string> g_arrLongNames = {"My Document.txt",
                                                 "archive.tar.gz",
                                                 ".bashrc",
                                                 "\xff\xfe\x80",
                                                 "with\nnewline",
                                                 "back\\slash",
                                                 "star*",
                                                 "  spaces  ",
                                                 "name.text",
                                                 "a.b.c",
                                                 "123456789",
                                                 "caf\xc3\xa9.md",
                                                 "x.",
                                                 "...",
                                                 "a+b.c;d",
                                                 "UPPER CASE.TXT",
                                                 "file.t x t",
                                                 ".config.bak",
                                                 "verylongnamewithoutextension"};

TEST(ShortNameTest, ValidNamesAppearUpperCased) {
    const std::vector<std::pair<std::string, std::string>> arrRows = {
        {"readme.txt", "README.TXT"},
        {"A", "A"},
        {"12345678.123", "12345678.123"},
        {"{a}~b.c_d", "{A}~B.C_D"},
        {"x.y", "X.Y"},
        {"!#$%&'()", "!#$%&'()"},
        {"-@^_`{}~.a1", "-@^_`{}~.A1"},
        {"MixEd.Md", "MIXED.MD"}};
    for (const auto& [strHost, strShort] : arrRows) {
        EXPECT_TRUE(CShortName::IsValid(strHost)) << strHost;
        EXPECT_EQ(Primary(strHost), strShort);
    }
}

TEST(ShortNameTest, OtherNamesGetValidAliasesWithTilde) {
    for (const std::string& strHost : g_arrLongNames) {
        EXPECT_FALSE(CShortName::IsValid(strHost)) << strHost;
        const std::string strAlias = Primary(strHost);
        // The tilde marks an alias but does not prove one: "{a}~b.c_d" in the test above is a
        // valid name of its own.
        EXPECT_NE(strAlias.find('~'), std::string::npos) << strHost;
        // An alias has to pass as a short name itself, or it could not be used in a path.
        EXPECT_TRUE(CShortName::IsValid(strAlias)) << strHost << " -> " << strAlias;
        EXPECT_EQ(strAlias, Alias(strHost, 0));
    }
}

TEST(ShortNameTest, AliasesArePinnedAndIgnoreCase) {
    // Fixed values: an alias may never change between runs, machines or versions, or saved
    // lists and duplicates across drives would stop meeting.
    const std::vector<std::pair<std::string, std::string>> arrRows = {
        {"My Document.txt", "~TOE3I6D.TXT"},
        {"archive.tar.gz", "~P0Q7I0H.GZ"},
        {".bashrc", "~GUQA85H"},
        {"\xff\xfe\x80", "~7RIDDKG"},
    };
    for (const auto& [strHost, strAlias] : arrRows) {
        EXPECT_EQ(Primary(strHost), strAlias) << strHost;
        // Swaps the case of the ASCII letters only: "My Document.txt" becomes "mY dOCUMENT.TXT"
        // and must still give ~TOE3I6D.TXT. Bytes from 0x80 up stay as they are, so the last row
        // is simply computed twice.
        std::string strOtherCase = strHost;
        for (char& ch : strOtherCase) {
            if (ch >= 'a' && ch <= 'z')
                ch = static_cast<char>(ch - 'a' + 'A');
            else if (ch >= 'A' && ch <= 'Z')
                ch = static_cast<char>(ch - 'A' + 'a');
        }
        EXPECT_EQ(Primary(strOtherCase), strAlias) << strOtherCase;
    }
}

TEST(ShortNameTest, RoundsGiveDifferentAliases) {
    for (const std::string& strHost : g_arrLongNames) {
        const std::string strFirst = Alias(strHost, 0);
        for (unsigned nRound = 1; nRound < 4; ++nRound) {
            const std::string strNext = Alias(strHost, nRound);
            // Rounds 1 to 3 are each compared with round 0, not with one another.
            EXPECT_NE(strNext, strFirst) << strHost;
            EXPECT_TRUE(CShortName::IsValid(strNext)) << strNext;
        }
    }
}

TEST(ShortNameTest, NormalizeUpperCasesWhatCouldBeAShortName) {
    char szShort[CShortName::MAX_LENGTH + 1];
    ASSERT_TRUE(CShortName::Normalize("readme.txt", szShort));
    EXPECT_STREQ(szShort, "README.TXT");
    ASSERT_TRUE(CShortName::Normalize("abcdefgh.ijk", szShort));
    EXPECT_STREQ(szShort, "ABCDEFGH.IJK");
    // Nine characters before the dot are one too many. The name is refused, not shortened, as a
    // cut name could match a different file.
    EXPECT_FALSE(CShortName::Normalize("abcdefghi.jkl", szShort));
}

} // namespace
