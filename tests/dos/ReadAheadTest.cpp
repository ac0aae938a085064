// Reading ahead of the walk. That it changes nothing the walk sees is shown by every test of
// the layer, which also runs with TWINSCAN_READERS=1, and by the companion's test that
// compares its output with reading ahead on and off.
#include "dos/Find.h"

#include "DosTestTree.h"

#include <dirent.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

std::size_t CountOpenDescriptors() {
    std::size_t nCount = 0;
    DIR* pDir = opendir("/proc/self/fd");
    while (pDir && readdir(pDir))
        ++nCount;
    if (pDir)
        closedir(pDir);
    return nCount;
}

class ReadAheadTest : public CDosTreeTest {};

TEST_F(ReadAheadTest, LeavingADirectoryStopsTheReadingOfItsSubdirectories) {
    for (int nDir = 0; nDir < 40; ++nDir) {
        for (int nFile = 0; nFile < 200; ++nFile)
            m_tree.MakeFile("d" + std::to_string(nDir) + "/f" + std::to_string(nFile));
    }
    const std::size_t nBefore = CountOpenDescriptors();
    {
        _find_t find;
        ASSERT_EQ(_dos_findfirst("c:\\*.*", _A_SUBDIR, &find), 0u);
        EXPECT_STREQ(find.name, "D0");
    }
    // A walk cancelled in the root enters none of its subdirectories: what was queued for them
    // goes at once, and a reader still at one drops it at its next look. A watchdog bounds the
    // wait; it is not a timer the test depends on.
    const auto tGiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (CountOpenDescriptors() != nBefore && std::chrono::steady_clock::now() < tGiveUp)
        std::this_thread::yield();
    EXPECT_EQ(CountOpenDescriptors(), nBefore) << "every descriptor of the readers is closed";
}

// A walk takes the subdirectories that readers read; each lists what a later search of it lists.
TEST_F(ReadAheadTest, ASubdirectoryReadInAWalkListsWhatALaterSearchLists) {
    for (const char* pszPath : {"one/Long Name.txt", "one/B.TXT", "one/inner/deep.txt", "two/a.txt",
                                "two/.hidden", "three/x"})
        m_tree.MakeFile(pszPath, 7);
    std::vector<CListedEntry> arrWalked;
    {
        _find_t root;
        ASSERT_EQ(_dos_findfirst("c:\\*.*", _A_SUBDIR, &root), 0u);
        do {
            const std::vector<CListedEntry> arrSub =
                ListEntries(std::string("c:\\") + root.name + "\\*.*", _A_SUBDIR);
            arrWalked.insert(arrWalked.end(), arrSub.begin(), arrSub.end());
        } while (_dos_findnext(&root) == 0);
    }
    std::vector<CListedEntry> arrAfresh;
    for (const char* pszDir : {"ONE", "THREE", "TWO"}) {
        const std::vector<CListedEntry> arrSub =
            ListEntries(std::string("c:\\") + pszDir + "\\*.*", _A_SUBDIR);
        arrAfresh.insert(arrAfresh.end(), arrSub.begin(), arrSub.end());
    }
    ASSERT_EQ(arrWalked.size(), arrAfresh.size());
    for (std::size_t i = 0; i < arrWalked.size(); ++i) {
        EXPECT_EQ(arrWalked[i].m_strName, arrAfresh[i].m_strName);
        EXPECT_EQ(arrWalked[i].m_nAttrib, arrAfresh[i].m_nAttrib);
        EXPECT_EQ(arrWalked[i].m_wDate, arrAfresh[i].m_wDate);
        EXPECT_EQ(arrWalked[i].m_wTime, arrAfresh[i].m_wTime);
        EXPECT_EQ(arrWalked[i].m_lSize, arrAfresh[i].m_lSize);
        EXPECT_EQ(arrWalked[i].m_fileId.m_nInode, arrAfresh[i].m_fileId.m_nInode);
        EXPECT_EQ(arrWalked[i].m_fileId.m_wVolume, arrAfresh[i].m_fileId.m_wVolume);
    }
}

} // namespace
