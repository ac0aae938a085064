/*
 * Checks the recent-file list first in memory, where added paths are ordered, merged and cut to
 * four, and then through a profile file, where one list writes and a second one reads. Both tests
 * compare the whole list as names, empty slots included.
 */
#include "afx/RecentFileList.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Names(const CRecentFileList& list) {
    std::vector<std::string> arrNames;
    arrNames.reserve(static_cast<std::size_t>(list.GetSize()));
    for (int i = 0; i < list.GetSize(); ++i)
        arrNames.emplace_back(list[i]);
    return arrNames;
}

TEST(RecentFileListTest, NewestFirstEqualPathsMoveUpFourKept) {
    const struct {
        std::vector<const char*> arrAdded;
        std::vector<std::string> arrExpected;
    } arrRows[] = {
        {{"/a"}, {"/a", "", "", ""}},
        {{"/a", "/b", "/a"}, {"/a", "/b", "", ""}},
        {{"/a", "/a"}, {"/a", "", "", ""}},
        {{"/a", "/b", "/c", "/d", "/e"}, {"/e", "/d", "/c", "/b"}},
        {{"/a", "/b", "/c", "/d", "/b"}, {"/b", "/d", "/c", "/a"}},
        {{"/a", "/A"}, {"/A", "/a", "", ""}}, // host paths: letter case counts
    };
    // Adding /b again to /d, /c, /b, /a moves it to the front and drops nothing; a fifth different
    // path, /e, pushes out the oldest, /a.
    for (const auto& row : arrRows) {
        CRecentFileList list("Recent File List", "File%d", 4);
        for (const char* pszPath : row.arrAdded)
            list.Add(pszPath);
        EXPECT_EQ(Names(list), row.arrExpected);
    }
}

TEST(RecentFileListTest, TheProfileHoldsTheEntriesUpToTheFirstEmptyOne) {
    CTempTree tree;
    const std::string strProfile = tree.Path("t.INI");
    CRecentFileList list("Recent File List", "File%d", 4);
    list.WriteList(strProfile.c_str());
    CRecentFileList read("Recent File List", "File%d", 4);
    read.ReadList(strProfile.c_str());
    EXPECT_EQ(Names(read), (std::vector<std::string>{"", "", "", ""}));

    list.Add("/l/one.lst");
    list.Add("/l/two.lst");
    list.WriteList(strProfile.c_str());
    // The same reader is used again, so this read must replace the four empty slots of the first.
    read.ReadList(strProfile.c_str());
    EXPECT_EQ(Names(read), (std::vector<std::string>{"/l/two.lst", "/l/one.lst", "", ""}));
}

} // namespace
