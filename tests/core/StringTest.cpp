/*
 * Checks the string class for shared text that separates on change, direct buffer access, clamped
 * extraction, formatting and the splitting of newline fields. Sharing is tested by comparing
 * buffer addresses, while the other checks compare text or length.
 */
#include "core/String.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(StringTest, CopiesShareTextUntilOneIsChanged) {
    const CString strOriginal("c:\\windows\\system\\");
    CString strCopy = strOriginal;
    EXPECT_EQ(static_cast<LPCSTR>(strCopy), static_cast<LPCSTR>(strOriginal));

    strCopy.MakeUpper();
    EXPECT_STREQ(strOriginal, "c:\\windows\\system\\");
    EXPECT_STREQ(strCopy, "C:\\WINDOWS\\SYSTEM\\");

    CString strOther = strOriginal;
    strOther.SetAt(0, 'd');
    strOther += "more";
    // Asking for 0 characters still gives a writable buffer holding the whole text, and it must
    // not be the one strOriginal uses.
    char* pBuffer = strOther.GetBuffer(0);
    pBuffer[1] = ';';
    strOther.ReleaseBuffer();
    EXPECT_STREQ(strOther, "d;\\windows\\system\\more");
    EXPECT_STREQ(strOriginal, "c:\\windows\\system\\");
}

TEST(StringTest, BuffersGrowAndShrinkAcrossBlockSizes) {
    for (int nLength : {0, 1, 7, 15, 16, 247, 248, 300, 5000}) {
        CString str("seed");
        const CString strShared = str;
        char* pBuffer = str.GetBuffer(nLength);
        std::memset(pBuffer, 'x', static_cast<std::size_t>(nLength));
        // ReleaseBuffer without an argument measures the text up to the terminator, so it must be
        // written first; for length 0 it cuts "seed" to nothing.
        pBuffer[nLength] = 0;
        str.ReleaseBuffer();
        EXPECT_EQ(str.GetLength(), nLength);
        EXPECT_EQ(str, CString('x', nLength));
        EXPECT_STREQ(strShared, "seed");

        str.GetBuffer(nLength + 1);
        str.ReleaseBuffer(nLength / 2);
        EXPECT_EQ(str, CString('x', nLength / 2)) << nLength;
        // Source and destination are the same string, so the text must survive its own growth.
        // Halving rounds down: 15 gives 7, then 14.
        str += str;
        EXPECT_EQ(str.GetLength(), nLength / 2 * 2);
    }
}

TEST(StringTest, ExtractsAndSearchesWithClampedBounds) {
    const CString str("c:\\dos\\*.*");
    // The star is at index 7, so Left(7) keeps the final backslash.
    EXPECT_STREQ(str.Left(str.Find('*')), "c:\\dos\\");
    EXPECT_STREQ(str.Left(99), "c:\\dos\\*.*");
    EXPECT_STREQ(str.Left(-1), "");
    EXPECT_STREQ(str.Mid(3, 3), "dos");
    EXPECT_STREQ(str.Mid(8), ".*");
    EXPECT_STREQ(str.Mid(20, 2), "");
    EXPECT_STREQ(str.Right(3), "*.*");
    EXPECT_EQ(str.Find("dos"), 3);
    EXPECT_EQ(str.Find('!'), -1);
    EXPECT_EQ(str.ReverseFind('\\'), 6);
    EXPECT_EQ(CString("a", 1) + 'b' + "c" + CString("d") + CString(' ', 2), "abcd  ");
    EXPECT_EQ(CString(nullptr), "");
    // With an explicit length the embedded zero counts as text; measuring to the terminator would
    // give 1.
    EXPECT_EQ(CString("x\0y", 3).GetLength(), 3);
}

TEST(StringTest, FormatsLikePrintf) {
    CString str;
    str.Format("%d file names found, %d duplicated files", 1234, 56);
    EXPECT_STREQ(str, "1234 file names found, 56 duplicated files");
    str.Format("%s", "");
    EXPECT_TRUE(str.IsEmpty());
}

TEST(StringTest, NewlineFieldsCountFromZeroAndMissingOnesAreEmpty) {
    // A leading newline makes field 0 empty, which puts Twinscan in field 1.
    const struct {
        const char* m_pszText;
        int m_nIndex;
        const char* m_pszField;
    } arrCases[] = {
        {"Search\nSearch drives", 0, "Search"},
        {"Search\nSearch drives", 1, "Search drives"},
        {"Search\nSearch drives", 2, ""},
        {"no tip", 0, "no tip"},
        {"no tip", 1, ""},
        {"\nTwinscan\n\n", 1, "Twinscan"},
        {"\nTwinscan\n\n", 2, ""},
        {"", 0, ""},
    };
    for (const auto& test : arrCases)
        EXPECT_STREQ(NewlineField(test.m_pszText, test.m_nIndex), test.m_pszField)
            << test.m_pszText << " field " << test.m_nIndex;
}

} // namespace
