// The layering check itself, on a tree of its own (fixture/): what it must catch there is
// caught, and what the layering allows is not.
#include "support/ShellCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> SortedLines(const std::string& strText) {
    std::vector<std::string> arrLines;
    std::istringstream stream(strText);
    for (std::string strLine; std::getline(stream, strLine);)
        arrLines.push_back(strLine);
    std::sort(arrLines.begin(), arrLines.end());
    return arrLines;
}

// Low.cpp's include of its folder's other library, which low does not link, although the
// compiler finds it, in quotes or in angle brackets (a system header in them passes); and main's
// link to high, which its arrow does not reach. Main's include of low's header through high and
// High.cpp's of low's are allowed.
TEST(CheckLayersTest, AnIncludeBetweenTwoTargetsOfOneFolderAndALinkOutsideTheArrowsFail) {
    const std::string strSource = TWINSCAN_SOURCE_DIR;
    const CCommandRun run = RunCommand("python3 " + Quoted(strSource + "/tools/check-layers") +
                                       " " + Quoted(strSource + "/tests/tools/fixture"));
    EXPECT_EQ(run.m_nExit, 1) << run.m_strOut;
    EXPECT_EQ(SortedLines(run.m_strOut),
              (std::vector<std::string>{"lib/Low.cpp:3: lib/High.h: low does not link high",
                                        "lib/Low.cpp:4: lib/High.h: low does not link high",
                                        "main: links high, which the layering does not allow"}));
}

} // namespace
