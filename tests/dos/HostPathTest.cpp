#include "dos/HostPath.h"

#include "DosTestTree.h"
#include "PathResolver.h"
#include "dos/DriveTable.h"
#include "dos/Find.h"
#include "dos/Remove.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The DOS path of the host entry strRelative below the tree's root (drive c), component by
// component: the short name the listing gives the host's name.
std::string DosPathOf(const std::string& strRelative) {
    std::string strDos = "c:";
    for (std::size_t nStart = 0; nStart <= strRelative.size();) {
        std::size_t nEnd = strRelative.find('/', nStart);
        if (nEnd == std::string::npos)
            nEnd = strRelative.size();
        const std::string strHostName = strRelative.substr(nStart, nEnd - nStart);
        const std::string strPattern = strDos + "\\*.*";
        CDosPath path;
        CListingRef listing;
        if (!CPathResolver::Split(strPattern, path) ||
            CPathResolver::OpenDirectory(path, listing, nullptr) != 0)
            return "";
        std::string strShort;
        for (std::uint32_t i = 0; i < listing->GetCount(); ++i) {
            if (strHostName == listing->HostName(listing->GetEntry(i)))
                strShort = listing->GetEntry(i).m_szShort;
        }
        if (strShort.empty())
            return "";
        strDos += "\\" + strShort;
        nStart = nEnd + 1;
    }
    return strDos;
}

class HostPathTest : public CDosTreeTest {
protected:
    // What the finder says of the file strRelative, found under its DOS path.
    std::string HostPathOf(CDosHostPathFinder& finder, const std::string& strRelative) {
        const std::string strDos = DosPathOf(strRelative);
        EXPECT_FALSE(strDos.empty()) << strRelative;
        std::string strHost = "(gone)";
        finder.Find(strDos.c_str(), FileIdOf(strDos), strHost);
        return strHost;
    }
};

TEST_F(HostPathTest, NamesTheHostFileBehindAliasesAndPlainNames) {
    const std::vector<std::string> arrFiles = {
        "DOS/README.TXT",
        "usr/include/c++/12/bits/algorithm",
        "My Documents/Long name.txt",
        "odd/with\nnewline\tx",
        "odd/back\\slash",
        "Case/case.txt",
        "Case/CASE.TXT",
        "usr/include/c++/12/bits/stl_algo.h",
    };
    for (const std::string& strFile : arrFiles)
        m_tree.MakeFile(strFile);
    // One finder for all, in the order of their directories and not: each answer is right.
    CDosHostPathFinder finder;
    for (const std::string& strFile : arrFiles)
        EXPECT_EQ(HostPathOf(finder, strFile), m_tree.Path(strFile)) << strFile;
    CDosHostPathFinder fresh;
    EXPECT_EQ(HostPathOf(fresh, "usr/include/c++/12/bits/algorithm"),
              m_tree.Path("usr/include/c++/12/bits/algorithm"));
}

TEST_F(HostPathTest, AFileGoneOrReplacedHasNoHostPath) {
    for (const char* pszFile : {"a/GONE.TXT", "a/SWAP.TXT", "a/new", "b/MOVED.TXT", "c/ro.txt"})
        m_tree.MakeFile(pszFile);
    const CDosFileId idGone = FileIdOf("c:\\a\\GONE.TXT");
    const CDosFileId idSwap = FileIdOf("c:\\a\\SWAP.TXT");
    const CDosFileId idMoved = FileIdOf("c:\\b\\MOVED.TXT");
    const CDosFileId idReadOnly = FileIdOf("c:\\c\\RO.TXT");
    ASSERT_EQ(unlink(m_tree.Path("a/GONE.TXT").c_str()), 0);
    ASSERT_EQ(std::rename(m_tree.Path("a/new").c_str(), m_tree.Path("a/SWAP.TXT").c_str()), 0);
    ASSERT_EQ(std::rename(m_tree.Path("b").c_str(), m_tree.Path("b.old").c_str()), 0);
    MakeLink(m_tree, "b.old", "b");
    ASSERT_EQ(chmod(m_tree.Path("c/ro.txt").c_str(), 0444), 0);
    CDosHostPathFinder finder;
    std::string strHost = "untouched";
    EXPECT_FALSE(finder.Find("c:\\a\\gone.txt", idGone, strHost));
    EXPECT_FALSE(finder.Find("c:\\a\\swap.txt", idSwap, strHost)) << "another file by that name";
    EXPECT_FALSE(finder.Find("c:\\b\\moved.txt", idMoved, strHost)) << "not through a link";
    EXPECT_FALSE(finder.Find("c:\\a\\*.*", idSwap, strHost));
    EXPECT_FALSE(finder.Find(nullptr, idSwap, strHost));
    EXPECT_EQ(strHost, "untouched");
    // Read-only is no reason to hide where a file is, though it is not deleted.
    EXPECT_TRUE(finder.Find("c:\\c\\ro.txt", idReadOnly, strHost));
    EXPECT_EQ(strHost, m_tree.Path("c/ro.txt"));
    EXPECT_EQ(DosRemove("c:\\c\\ro.txt", idReadOnly), -1);
}

// The drive is the directory opened with the table: its host path is where that directory is
// now, not what the table's path leads to.
TEST_F(HostPathTest, AMovedRootIsNamedWhereItNowIs) {
    CTempTree other;
    m_tree.MakeFile("c/FILE.TXT");
    other.MakeFile("FILE.TXT");
    DosSetDriveTable(("c=" + m_tree.Path("c") + "/").c_str());
    const CDosFileId idFile = FileIdOf("c:\\FILE.TXT");
    CDosHostPathFinder finder;
    std::string strHost;
    ASSERT_TRUE(finder.Find("c:\\file.txt", idFile, strHost));
    EXPECT_EQ(strHost, m_tree.Path("c/FILE.TXT")) << "one slash after the root";
    ASSERT_EQ(std::rename(m_tree.Path("c").c_str(), m_tree.Path("held").c_str()), 0);
    MakeLink(m_tree, other.Root(), "c");
    ASSERT_TRUE(finder.Find("c:\\file.txt", idFile, strHost));
    EXPECT_EQ(strHost, m_tree.Path("held/FILE.TXT"));
}

} // namespace
