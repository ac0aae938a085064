#include "search/SearchLosses.h"

#include "res/ProgramResources.h"
#include "win/ResourceModule.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// The texts are the program's strings.
class SearchLossesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterResourceModule(&ProgramResources()); }
    void TearDown() override { RegisterResourceModule(nullptr); }
};

std::string Line(int n) {
    return "C:\\DIR" + std::to_string(n) + "\\X.TXT: not listed: gone since the search found it";
}

// Lines nFirst to nLast, one a line.
std::string Lines(int nFirst, int nLast) {
    std::string strLines;
    for (int n = nFirst; n <= nLast; ++n)
        strLines += (n > nFirst ? "\n" : "") + Line(n);
    return strLines;
}

// The count, the first few in the text, the rest in the details, and no more named than a
// message can hold.
TEST_F(SearchLossesTest, TheMessageNamesTheFirstFewAndTheDetailsTheRest) {
    const std::string strHead = "The list leaves out what the search could not read or found gone";
    const struct {
        int m_nLosses;
        std::string m_strText;
        std::string m_strDetails;
    } arrRows[] = {
        {1, strHead + " (1 in all):\n\n" + Line(1), ""},
        {5, strHead + " (5 in all):\n\n" + Lines(1, 5), ""},
        {6, strHead + " (6 in all):\n\n" + Lines(1, 5) + "\n\nShow Details... names the other 1.",
         Line(6)},
        {1003,
         strHead + " (1003 in all):\n\n" + Lines(1, 5) + "\n\nShow Details... names the other 998.",
         Lines(6, 1000) + "\nAnd 3 more, not named here."},
    };
    for (const auto& row : arrRows) {
        CSearchLosses losses;
        for (int n = 1; n <= row.m_nLosses; ++n)
            losses.Add({CSearchLoss::lostFile,
                        ("c:\\dir" + std::to_string(n) + "\\X.TXT").c_str(),
                        ENOENT,
                        {}});
        EXPECT_EQ(losses.GetCount(), row.m_nLosses);
        CString strText;
        CString strDetails;
        losses.GetMessage(strText, strDetails);
        EXPECT_EQ(std::string(strText), row.m_strText) << row.m_nLosses;
        EXPECT_TRUE(std::string(strDetails) == row.m_strDetails) << row.m_nLosses;
    }
}

} // namespace
