// Reading ahead of the walk. That it changes nothing the walk sees is shown by every test of
// the layer, which also runs with TWINSCAN_READERS=1, and by the companion's test that
// compares its output with reading ahead on and off.
#include "ReadAheadBudget.h"
#include "dos/DirectoryScan.h"
#include "dos/DosWalk.h"
#include "dos/Find.h"

#include "DosTestTree.h"
#include "support/ProcessThreads.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

class ReadAheadTest : public CDosTreeTest {
protected:
    // nWidth subdirectories a level, nDepth levels, a few files in each, with names that
    // need aliases and hidden directories the walk does not enter.
    void MakeNestedTree(const std::string& strDir, int nWidth, int nDepth) {
        for (const char* pszFile : {"Long Name.txt", "B.TXT", "data.bin"})
            m_tree.MakeFile(strDir + pszFile, static_cast<long long>(strDir.size()));
        m_tree.MakeDir(strDir + ".hidden");
        if (nDepth == 0)
            return;
        for (int i = 0; i < nWidth; ++i)
            MakeNestedTree(strDir + (i % 2 ? "Sub Dir " : "d") + std::to_string(i) + "/", nWidth,
                           nDepth - 1);
    }

    // Once the walk has let its last listing go, the readers have ended with it, having closed
    // what they read below it. Only the system's removal of a thread that has been joined may
    // come a moment later; a watchdog bounds the wait for it, not a timer the test depends on.
    static void ExpectNothingLeftOfTheWalk(std::size_t nDescriptors, std::size_t nThreads) {
        EXPECT_EQ(CountOpenDescriptors(), nDescriptors) << "every descriptor is closed";
        const auto tGiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (CountThreads() != nThreads && std::chrono::steady_clock::now() < tGiveUp)
            std::this_thread::yield();
        EXPECT_EQ(CountThreads(), nThreads) << "no reader outlives the walk";
    }
};

struct CWalked {
    std::vector<std::string> m_arrDirs; // "c:\DIR\", in the order the walk entered them
    std::vector<std::vector<CListedEntry>> m_arrEntries; // of each, but "." and ".."

    std::size_t m_nMostOpen = 0;
};

CListedEntry EntryOf(const CDosDirectoryScan& scan) {
    CDosStatus status;
    EXPECT_TRUE(scan.ReadStatus(status)) << scan.GetName();
    return {scan.GetName(), status.attrib,  status.size,
            status.wr_time, status.wr_date, status.file_id};
}

// Walks as the search does: depth first, each directory's subdirectories entered while its
// own search is live, with the walk's readers. Stops entering below nStopDepth.
void WalkLevel(CDosWalk& walk, const std::string& strDir, std::size_t nDepth,
               std::size_t nStopDepth, CWalked& walked) {
    const std::size_t nDir = walked.m_arrDirs.size();
    walked.m_arrDirs.push_back(strDir);
    walked.m_arrEntries.emplace_back();
    walked.m_nMostOpen = std::max(walked.m_nMostOpen, CountOpenDescriptors());
    CDosDirectoryScan scan(&walk);
    for (unsigned nResult = scan.First((strDir + "*.*").c_str(), _A_SUBDIR); nResult == 0;
         nResult = scan.Next()) {
        const std::string strName = scan.GetName();
        if (strName == "." || strName == "..")
            continue;
        walked.m_arrEntries[nDir].push_back(EntryOf(scan));
        if ((scan.GetAttrib() & _A_SUBDIR) && nDepth < nStopDepth)
            WalkLevel(walk, strDir + strName + "\\", nDepth + 1, nStopDepth, walked);
    }
}

void Walk(const std::string& strDir, std::size_t nDepth, std::size_t nStopDepth, CWalked& walked) {
    CDosWalk walk;
    WalkLevel(walk, strDir, nDepth, nStopDepth, walked);
}

// A directory searched by a scan of walk, "." and ".." left out.
std::vector<CListedEntry> ListWithin(CDosWalk& walk, const std::string& strDir) {
    std::vector<CListedEntry> arrEntries;
    CDosDirectoryScan scan(&walk);
    for (unsigned n = scan.First((strDir + "*.*").c_str(), _A_SUBDIR); n == 0; n = scan.Next()) {
        const std::string strName = scan.GetName();
        if (strName != "." && strName != "..")
            arrEntries.push_back(EntryOf(scan));
    }
    return arrEntries;
}

void ExpectSameEntries(const std::vector<CListedEntry>& arrGot,
                       const std::vector<CListedEntry>& arrWanted) {
    ASSERT_EQ(arrGot.size(), arrWanted.size());
    for (std::size_t i = 0; i < arrGot.size(); ++i) {
        EXPECT_EQ(arrGot[i].m_strName, arrWanted[i].m_strName);
        EXPECT_EQ(arrGot[i].m_nAttrib, arrWanted[i].m_nAttrib);
        EXPECT_EQ(arrGot[i].m_wDate, arrWanted[i].m_wDate);
        EXPECT_EQ(arrGot[i].m_wTime, arrWanted[i].m_wTime);
        EXPECT_EQ(arrGot[i].m_lSize, arrWanted[i].m_lSize);
        EXPECT_EQ(arrGot[i].m_fileId, arrWanted[i].m_fileId);
    }
}

// A directory on its own, read on the program's thread as its resolution goes.
std::vector<CListedEntry> ListAfresh(const std::string& strDir) {
    std::vector<CListedEntry> arrEntries;
    for (const CListedEntry& entry : ListEntries(strDir + "*.*", _A_SUBDIR)) {
        if (entry.m_strName != "." && entry.m_strName != "..")
            arrEntries.push_back(entry);
    }
    return arrEntries;
}

// The readers go through whole subtrees ahead of the walk; what the walk takes from them lists
// what a later search of each directory lists.
TEST_F(ReadAheadTest, AWalkOfANestedTreeListsWhatLaterSearchesList) {
    MakeNestedTree("", 4, 3);
    CWalked walked;
    Walk("c:\\", 0, 99, walked);
    ASSERT_EQ(walked.m_arrDirs.size(), 1u + 4 + 16 + 64);
    for (std::size_t d = 0; d < walked.m_arrDirs.size(); ++d) {
        SCOPED_TRACE(walked.m_arrDirs[d]);
        ExpectSameEntries(walked.m_arrEntries[d], ListAfresh(walked.m_arrDirs[d]));
    }
}

// A search may enter any subdirectory, in any order, while its parent's search is live: past
// those the readers began, behind them, and below one it skipped to.
TEST_F(ReadAheadTest, SubdirectoriesSearchedOutOfTheWalksOrderListWhatTheyHold) {
    MakeNestedTree("", 5, 2);
    const std::vector<std::string> arrDirs = {"c:\\D4\\", "c:\\D0\\", "c:\\D4\\D2\\", "c:\\D2\\",
                                              "c:\\D2\\D0\\"};
    std::vector<std::vector<CListedEntry>> arrSearched;
    {
        CDosWalk walk;
        CDosDirectoryScan root(&walk);
        ASSERT_EQ(root.First("c:\\*.*", _A_SUBDIR), 0u);
        while (root.Next() == 0) {
        }
        // Searched while the root is still held by a search of its own.
        CDosDirectoryScan held(&walk);
        ASSERT_EQ(held.First("c:\\*.*", _A_SUBDIR), 0u);
        for (const std::string& strDir : arrDirs)
            arrSearched.push_back(ListWithin(walk, strDir));
    }
    for (std::size_t d = 0; d < arrDirs.size(); ++d) {
        SCOPED_TRACE(arrDirs[d]);
        ExpectSameEntries(arrSearched[d], ListAfresh(arrDirs[d]));
    }
}

struct CCancelCase {
    const char* m_pszName;
    std::size_t m_nStopDepth;
};

class ReadAheadCancelTest : public ReadAheadTest,
                            public ::testing::WithParamInterface<CCancelCase> {};

// A walk that ends anywhere, in the root or deep below it, leaves nothing open and no reader
// running: what the readers queued or read below the listings it leaves goes with them. The
// next walk has readers of its own.
TEST_P(ReadAheadCancelTest, LeavingTheWalkClosesEverythingTheReadersOpened) {
    MakeNestedTree("", 6, 3);
    const std::size_t nDescriptors = CountOpenDescriptors();
    const std::size_t nThreads = CountThreads();
    for (int nWalk = 0; nWalk < 2; ++nWalk) {
        {
            CDosWalk walk;
            CDosDirectoryScan root(&walk);
            ASSERT_EQ(root.First("c:\\*.*", _A_SUBDIR), 0u);
            CWalked walked;
            WalkLevel(walk, std::string("c:\\") + root.GetName() + "\\", 1, GetParam().m_nStopDepth,
                      walked);
        }
        ExpectNothingLeftOfTheWalk(nDescriptors, nThreads);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadAheadCancelTest,
                         ::testing::Values(CCancelCase{"InTheRoot", 0},
                                           CCancelCase{"BelowTheFirstSubdirectory", 1},
                                           CCancelCase{"AfterTheFirstSubtree", 99}),
                         [](const auto& testInfo) {
                             return std::string(testInfo.param.m_pszName);
                         });

// However far the readers could go, they hold no more than their bound: the walk's own levels
// and MAX_AHEAD directories read ahead.
TEST_F(ReadAheadTest, ReadersHoldNoMoreDirectoriesThanTheirBound) {
    for (int i = 0; i < 30; ++i) {
        for (int j = 0; j < 30; ++j)
            m_tree.MakeDir("d" + std::to_string(i) + "/s" + std::to_string(j));
    }
    const std::size_t nBefore = CountOpenDescriptors();
    const std::size_t nThreads = CountThreads();
    CWalked walked;
    Walk("c:\\", 0, 99, walked);
    EXPECT_EQ(walked.m_arrDirs.size(), 1u + 30 + 900);
    EXPECT_LE(walked.m_nMostOpen, nBefore + 3 + CReadAheadBudget::MAX_AHEAD);
    ExpectNothingLeftOfTheWalk(nBefore, nThreads);
}

} // namespace
