#include "dos/Remove.h"

#include "DosTestTree.h"
#include "dos/Find.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool Exists(const CTempTree& tree, const std::string& strRelative) {
    struct stat st;
    return lstat(tree.Path(strRelative).c_str(), &st) == 0;
}

class RemoveTest : public CDosTreeTest {};

TEST_F(RemoveTest, DeletesExactlyTheFileItsPathNames) {
    m_tree.MakeFile("dir/Case.txt", 1);
    m_tree.MakeFile("dir/case.txt", 2);
    m_tree.MakeFile("dir/other.txt", 3);
    std::string strAliasOfLower;
    for (const CListedEntry& entry : ListEntries("c:\\dir\\*.*", 0)) {
        if (entry.m_lSize == 2)
            strAliasOfLower = entry.m_strName;
    }
    ASSERT_NE(strAliasOfLower, "CASE.TXT");
    EXPECT_EQ(DosRemove(("C:\\DIR\\" + strAliasOfLower).c_str()), 0);
    EXPECT_FALSE(Exists(m_tree, "dir/case.txt"));
    EXPECT_TRUE(Exists(m_tree, "dir/Case.txt"));
    EXPECT_EQ(DosRemove("c:\\dir\\case.txt"), 0);
    EXPECT_FALSE(Exists(m_tree, "dir/Case.txt"));
    EXPECT_TRUE(Exists(m_tree, "dir/other.txt"));
}

TEST_F(RemoveTest, ResolvesAfreshNotFromTheListingsInUse) {
    m_tree.MakeDir("dir");
    _find_t live;
    ASSERT_EQ(_dos_findfirst("c:\\dir\\*.*", _A_SUBDIR, &live), 0u);
    m_tree.MakeFile("dir/late.txt");
    EXPECT_EQ(DosRemove("c:\\dir\\late.txt"), 0);
    EXPECT_FALSE(Exists(m_tree, "dir/late.txt"));
}

TEST_F(RemoveTest, LeavesEverythingButRegularFilesAlone) {
    m_tree.MakeFile("dir/file");
    m_tree.MakeDir("empty");
    MakeLink(m_tree, "dir/file", "filelink");
    MakeLink(m_tree, "dir", "dirlink");
    MakeLink(m_tree, "/", "rootlink");
    ASSERT_EQ(mkfifo(m_tree.Path("fifo").c_str(), 0644), 0);
    const std::vector<std::string> arrPaths = {"c:\\empty",         "c:\\filelink",
                                               "c:\\dirlink\\file", "c:\\rootlink\\etc\\passwd",
                                               "c:\\fifo",          "c:\\dir\\*.*",
                                               "c:\\dir\\fil?",     "c:\\dir\\missing",
                                               "c:\\dir\\",         "c:\\dir\\file\\x",
                                               "q:\\dir\\file",     "c:\\dir\\..\\dir\\file",
                                               "dir\\file",         ""};
    for (const std::string& strPath : arrPaths)
        EXPECT_EQ(DosRemove(strPath.c_str()), -1) << strPath;
    EXPECT_EQ(DosRemove(nullptr), -1);
    for (const char* pszLeft : {"dir/file", "empty", "filelink", "dirlink", "rootlink", "fifo"})
        EXPECT_TRUE(Exists(m_tree, pszLeft)) << pszLeft;
    EXPECT_TRUE(fs::exists("/etc/passwd"));
}

TEST_F(RemoveTest, ReadOnlyFilesAreNotDeletedByAnUnprivilegedUser) {
    m_tree.MakeFile("theirs.txt");
    m_tree.MakeDir("open");
    ASSERT_EQ(chmod(m_tree.Path("open").c_str(), 0777), 0);
    m_tree.MakeFile("open/readonly.txt");
    ASSERT_EQ(chmod(m_tree.Path("open/readonly.txt").c_str(), 0444), 0);
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to switch to the user nobody";
    const std::optional<bool> bPassed = RunUnprivileged([] {
        return DosRemove("c:\\theirs.txt") == -1 && DosRemove("c:\\open\\readonly.txt") == -1;
    });
    ASSERT_TRUE(bPassed.has_value()) << "could not switch to the user nobody";
    EXPECT_TRUE(*bPassed);
    EXPECT_TRUE(Exists(m_tree, "theirs.txt"));
    EXPECT_TRUE(Exists(m_tree, "open/readonly.txt"));
}

} // namespace
