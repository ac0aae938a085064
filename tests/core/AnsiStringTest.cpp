/*
 * Pins down the comparison that puts file names in order: letters are folded first, and bytes
 * decide between names that differ in case alone. Folding touches ASCII letters and leaves other
 * bytes as they are.
 */
#include "core/AnsiString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(AnsiStringTest, ComparesFoldedFirstThenByBytes) {
    struct {
        const char* psz1;
        const char* psz2;
        int nExpected;
    } const arrRows[] = {
        {"ABC", "ABC", 0},
        {"abc", "ABD", -1},
        {"ABC", "abc", -1},
        {"abc", "ABC", 1},
        {"A", "b", -1},
        {"b", "A", 1},
        {"A", "AB", -1},
        {"", "", 0},
        {"a", "_", -1},
        {"Z", "_", -1},
        {"[", "a", 1},
        {"\xC3\xA4", "z", 1},
        {"README.TXT", "readme.txt", -1},
    };
    // The rows with an underscore show that folding goes to upper case: a becomes 0x41, below _ at
    // 0x5F, where lower case would be 0x61 and above it. 0xC3 sorting after z shows that bytes
    // count as unsigned.
    for (const auto& row : arrRows) {
        EXPECT_EQ(lstrcmp(row.psz1, row.psz2), row.nExpected) << row.psz1 << " vs " << row.psz2;
        // Swapping the operands must flip the sign, which a sort relies on.
        EXPECT_EQ(lstrcmp(row.psz2, row.psz1), -row.nExpected) << row.psz2 << " vs " << row.psz1;
    }
}

TEST(AnsiStringTest, UpperCaseNamesSortInByteOrder) {
    std::vector<std::string> arrNames = {"ZETA.TXT", "A~1B2C3.TXT", "A.B", "A", "_X", "0", "~Z"};
    std::vector<std::string> arrByBytes = arrNames;
    std::sort(arrByBytes.begin(), arrByBytes.end());
    std::sort(arrNames.begin(), arrNames.end(), [](const std::string& a, const std::string& b) {
        return lstrcmp(a.c_str(), b.c_str()) < 0;
    });
    EXPECT_EQ(arrNames, arrByBytes);
}

TEST(AnsiStringTest, FoldsAsciiLettersOnly) {
    // An array, because both calls change the text in place; the second starts from the lowered
    // text.
    char szText[] = "Hello W\xC3\x96rld [~]";
    EXPECT_STREQ(AnsiLower(szText), "hello w\xC3\x96rld [~]");
    EXPECT_STREQ(AnsiUpper(szText), "HELLO W\xC3\x96RLD [~]");
    EXPECT_EQ(lstrcmpi("MiXeD.Txt", "mixed.TXT"), 0);
}

} // namespace
