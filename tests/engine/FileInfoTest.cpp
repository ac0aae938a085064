#include "engine/FileInfo.h"

#include "core/Archive.h"
#include "core/File.h"
#include "support/CommaLocale.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

WORD PackDate(int nYear, int nMonth, int nDay) {
    return static_cast<WORD>(((nYear - 1980) << 9) | (nMonth << 5) | nDay);
}

WORD PackTime(int nHour, int nMinute, int nSeconds) {
    return static_cast<WORD>((nHour << 11) | (nMinute << 5) | (nSeconds / 2));
}

CFileInfo Record(DWORD lSize, WORD wTime = 0, WORD wDate = 0) {
    return CFileInfo("README.TXT", wTime, wDate, lSize, "c:\\dos\\", 0);
}

TEST(FileInfoTest, SizeText) {
    const struct {
        DWORD lSize;
        const char* pszText;
    } cases[] = {
        {0, "  0.000KB"},        {512, "  0.500KB"},
        {1023, "  0.999KB"},     {1024, "  1.000KB"},
        {2048, "  2.000KB"},     {10238976, "9999.000KB"},
        {1048576, "1024.000KB"}, {4294967295u, "4194303.999KB"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(Record(c.lSize).GetSizeText(), c.pszText) << c.lSize;
}

TEST(FileInfoTest, SizeTextRoundsExactlyAsTheCRunTimeDoes) {
    // Every fraction of a kilobyte (ties included) with whole parts of each width, and the top
    // of the range.
    const DWORD arrWholes[] = {0, 1, 9, 99, 999, 9999, 99999, 999999, 4194302, 4194303};
    char szExpected[64];
    for (const DWORD nWhole : arrWholes) {
        for (DWORD nFraction = 0; nFraction < 1024; ++nFraction) {
            const DWORD lSize = nWhole * 1024 + nFraction;
            std::snprintf(szExpected, sizeof szExpected, "%7.3fKB", lSize * (1.0 / 1024.0));
            ASSERT_STREQ(Record(lSize).GetSizeText(), szExpected) << lSize;
        }
    }
}

TEST(FileInfoTest, DateTimeText) {
    const struct {
        WORD wTime;
        WORD wDate;
        const char* pszText;
    } cases[] = {
        {PackTime(13, 45, 30), PackDate(1994, 5, 17), "1994.05.17  13:45"},
        {PackTime(0, 17, 58), PackDate(2000, 1, 1), "2000.01.01  00:17"},
        {PackTime(23, 59, 58), PackDate(2107, 12, 31), "2107.12.31  23:59"},
        {0, 0, "1980.00.00  00:00"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(Record(0, c.wTime, c.wDate).GetDateTimeText(), c.pszText) << c.pszText;
}

TEST(FileInfoTest, TextLine) {
    const WORD wDate = PackDate(1994, 5, 17);
    const WORD wTime = PackTime(13, 45, 0);
    EXPECT_STREQ(CFileInfo("README.TXT", wTime, wDate, 2048, "c:\\dos\\", 0).GetTextLine(),
                 "README.TXT  \t1994.05.17  13:45\t  2.000KB\tc:\\dos\\\n");
    EXPECT_STREQ(CFileInfo("A", wTime, wDate, 0, "d:\\", 1).GetTextLine(),
                 "A           \t1994.05.17  13:45\t  0.000KB\td:\\\n");
    EXPECT_STREQ(CFileInfo("ABCDEFGHIJKLMNO", wTime, wDate, 0, "c:\\", 0).GetTextLine(),
                 "ABCDEFGHIJKL\t1994.05.17  13:45\t  0.000KB\tc:\\\n");
    const CString strDeep = "c:\\" + CString('d', 3000) + "\\";
    EXPECT_STREQ(CFileInfo("X.C", wTime, wDate, 0, strDeep, 0).GetTextLine(),
                 "X.C         \t1994.05.17  13:45\t  0.000KB\t" + strDeep + "\n")
        << "a directory longer than any fixed buffer is written whole";
}

TEST(FileInfoTest, TextsDoNotFollowTheLocale) {
    CString strSize;
    CString strLine;
    {
        CCommaLocale locale;
        if (!locale.IsActive())
            GTEST_SKIP()
                << "cannot build a de_DE locale here (localedef or locale sources missing)";
        strSize = Record(2048).GetSizeText();
        strLine = Record(2048, PackTime(13, 45, 0), PackDate(1994, 5, 17)).GetTextLine();
    }
    EXPECT_STREQ(strSize, "  2.000KB");
    EXPECT_STREQ(strLine, "README.TXT  \t1994.05.17  13:45\t  2.000KB\tc:\\dos\\\n");
}

std::string ReadAll(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FileInfoTest, StoresItsLineAndLoadsNothing) {
    CTempTree tree;
    const std::string strPath = tree.Path("one.lst");
    CFileInfo record("README.TXT", PackTime(13, 45, 0), PackDate(1994, 5, 17), 2048, "c:\\", 0);
    {
        CFile file;
        ASSERT_TRUE(file.Open(strPath.c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&record);
        ar.Close();
    }
    const std::string strLine = "README.TXT  \t1994.05.17  13:45\t  2.000KB\tc:\\\n";
    EXPECT_EQ(ReadAll(strPath), std::string("\xFF\xFF\x01\x00\x09\x00"
                                            "CFileInfo",
                                            15) +
                                    strLine);

    // A record read back consumes nothing after the class information and keeps the values
    // of the default constructor; what follows is the next object's tag.
    CFile file;
    ASSERT_TRUE(file.Open(strPath.c_str(), CFile::modeRead));
    CArchive ar(&file, CArchive::load);
    CObject* pObject = ar.ReadObject(RUNTIME_CLASS(CFileInfo));
    ASSERT_NE(pObject, nullptr);
    const CFileInfo* pRead = static_cast<CFileInfo*>(pObject);
    EXPECT_TRUE(pRead->m_strName.IsEmpty());
    EXPECT_TRUE(pRead->m_strPath.IsEmpty());
    EXPECT_EQ(pRead->m_lSize, 0u);
    WORD wNext = 0;
    ar >> wNext;
    EXPECT_EQ(wNext, 'R' | ('E' << 8));
    delete pObject;
}

} // namespace
