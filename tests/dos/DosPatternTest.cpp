/*
 * Runs CDosPattern over a table of pattern and name pairs, then checks its wildcard test and its
 * default state. Patterns and names are compared as two fields, up to eight characters before the
 * dot and three after it.
 */
#include "dos/DosPattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CPatternRow {
    std::string m_strPattern;
    std::string m_strName;
    bool m_bMatches;
};

TEST(DosPatternTest, MatchesFieldByFieldLikeTheFcbServices) {
    const std::vector<CPatternRow> arrRows = {
        {"*.*", "README.TXT", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*.*", "A", true},
        {"*", "A", true},
        {"*", "..", true},
        {"*", "A.TXT", false},
        {"*.txt", "A.TXT", true},
        {"*.TXT", "A.TX", false},
        {"*.TXT", ".", false},
        {"?.TXT", "A.TXT", true},
        {"?.TXT", "AB.TXT", false},
        {"A?.T*", "A.TXT", true},
        {"A?.T*", "AB.T", true},
        {"*A.TXT", "B.TXT", true},
        {"ABCDEFGHIJ*.*", "ABCDEFGH.X", true},
        {"readme.txt", "README.TXT", true},
        {"README.TXT", "README.TX", false},
        {"README", "README.TXT", false},
        {"*.??", "A.B", true},
        {"*.??", "A.BCD", false},
        {"????????.???", "FOO~1234.GZ", true},
        {"BACKUP_2.*", "BACKUP_2.024", true},
        {"..", "..", true},
        {".", "..", false},
    };
    for (const CPatternRow& row : arrRows)
        EXPECT_EQ(CDosPattern(row.m_strPattern).Matches(row.m_strName), row.m_bMatches)
            << row.m_strPattern << " against " << row.m_strName;
}

TEST(DosPatternTest, WildcardsAreStarAndQuestionMark) {
    EXPECT_TRUE(CDosPattern::HasWildcards("*.*"));
    EXPECT_TRUE(CDosPattern::HasWildcards("A?.TXT"));
    EXPECT_FALSE(CDosPattern::HasWildcards("README.TXT"));
}

// A default pattern must not act like an empty field that padding could satisfy.
TEST(DosPatternTest, DefaultPatternMatchesNothing) {
    EXPECT_FALSE(CDosPattern().Matches("A"));
    EXPECT_FALSE(CDosPattern().Matches("."));
}

} // namespace
