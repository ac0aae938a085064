// The companion's records for scripts: the host path as a fifth field, zero-ended records.
#include "CliRun.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& strText, char chEnd) {
    std::vector<std::string> arrParts;
    std::size_t nStart = 0;
    for (std::size_t nEnd; (nEnd = strText.find(chEnd, nStart)) != std::string::npos;
         nStart = nEnd + 1)
        arrParts.push_back(strText.substr(nStart, nEnd - nStart));
    EXPECT_EQ(nStart, strText.size()) << "every record ended";
    return arrParts;
}

// Names that break naive parsers, in directories that do too: each file twice, so that every
// one is listed, and each with a size of its own, which ties a record to its file.
TEST(CliRecordTest, TheFifthFieldIsTheHostPathOfEveryFile) {
    CTempTree tree;
    const std::vector<std::string> arrNames = {
        "with\nnewline", "back\\slash", "star*",      "  spaces  ", "\xff\xfe bytes",
        "Case.txt",      "CASE.TXT",    "readme.txt", "a.b.c.d",    "Document one.txt",
        "tab\there",     "question?",   "x"};
    std::map<long long, std::string> mapBySize;
    long long nSize = 0;
    for (const char* pszDir : {"c/plain", "c/Long dir name", "c/new\nline\tdir"}) {
        for (const std::string& strName : arrNames) {
            const std::string strRelative = std::string(pszDir) + "/" + strName;
            nSize += 1024;
            tree.MakeFile(strRelative, nSize);
            mapBySize[nSize] = tree.Path(strRelative);
        }
    }
    const std::string strTable = "c=" + tree.Path("c");
    const CCommandRun plain = RunCli(strTable, "");
    const CCommandRun null = RunCli(strTable, "-0");
    const CCommandRun host = RunCli(strTable, "--host-paths --null");
    ASSERT_EQ(plain.m_nExit, 0);
    ASSERT_EQ(null.m_nExit, 0);
    ASSERT_EQ(host.m_nExit, 0);
    const std::vector<std::string> arrLines = Split(plain.m_strOut, '\n');
    EXPECT_EQ(arrLines.size(), mapBySize.size());
    EXPECT_EQ(Split(null.m_strOut, '\0'), arrLines) << "the same records, ended by zero bytes";
    const std::vector<std::string> arrRecords = Split(host.m_strOut, '\0');
    ASSERT_EQ(arrRecords.size(), arrLines.size());
    std::set<std::string> setSeen;
    for (std::size_t i = 0; i < arrRecords.size(); ++i) {
        // Four fields, then the host path, which may hold tabs of its own.
        std::size_t nTab = 0;
        for (int nField = 0; nField < 4 && nTab != std::string::npos; ++nField)
            nTab = arrRecords[i].find('\t', nTab + (nField > 0 ? 1 : 0));
        ASSERT_NE(nTab, std::string::npos) << arrRecords[i];
        EXPECT_EQ(arrRecords[i].substr(0, nTab), arrLines[i]) << "the four fields unchanged";
        const std::string strHost = arrRecords[i].substr(nTab + 1);
        const std::string strSizeField = arrLines[i].substr(31, 10);
        const auto nBytes = std::llround(std::stod(strSizeField) * 1024);
        EXPECT_EQ(strHost, mapBySize[nBytes]) << arrLines[i];
        setSeen.insert(strHost);
    }
    EXPECT_EQ(setSeen.size(), mapBySize.size());
}

TEST(CliRecordTest, HelpSaysEveryOption) {
    const CCommandRun help = RunCli("c=/", "--help");
    EXPECT_EQ(help.m_nExit, 0);
    for (const char* pszOption : {"--host-paths", "--null", "-0,", "--save FILE", "DRIVE"})
        EXPECT_NE(help.m_strOut.find(pszOption), std::string::npos) << pszOption;
}
} // namespace
