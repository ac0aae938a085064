// Entries a search leaves without their status: what is found for them later is what a search
// reading the status at once gives, and a file changed meanwhile is never taken for the one
// that was listed.
#include "dos/DirectoryScan.h"

#include "DosTestTree.h"
#include "dos/DosWalk.h"
#include "dos/DriveTable.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class LaterStatusTest : public CDosTreeTest {
protected:
    // A walk remembers the directories it scanned until it ends; the next knows none of them.
    void NewWalk() {
        m_pWalk.reset();
        m_pWalk = std::make_unique<CDosWalk>();
    }

    // The requests for every file of strDir ("c:\sub\") a scan lists, by name; fnEach sees
    // each such entry while it is current.
    std::map<std::string, CDosLaterRequest>
    ListLater(const std::string& strDir,
              const std::function<void(CDosDirectoryScan&)>& fnEach = {}) {
        std::map<std::string, CDosLaterRequest> mapRequests;
        m_strDir = strDir;
        CDosDirectoryScan scan(m_pWalk.get());
        for (unsigned n = scan.First((strDir + "*.*").c_str(), _A_SUBDIR); n == 0;
             n = scan.Next()) {
            if (scan.GetAttrib() & _A_SUBDIR)
                continue;
            EXPECT_TRUE(scan.IsFindableLater()) << scan.GetName();
            CDosLaterRequest& request = mapRequests[scan.GetName()];
            request.m_pszDirectory = m_strDir.c_str();
            request.m_entry = scan.GetLaterEntry();
            if (fnEach)
                fnEach(scan);
        }
        for (auto& [strName, request] : mapRequests)
            request.m_pszName = strName.c_str();
        return mapRequests;
    }

    std::map<std::string, CListedEntry> Eager(const std::string& strDir) {
        std::map<std::string, CListedEntry> mapEntries;
        for (const CListedEntry& entry : ListEntries(strDir + "*.*", _A_SUBDIR))
            mapEntries[entry.m_strName] = entry;
        return mapEntries;
    }

    std::string m_strDir; // the text every request of ListLater points to
    std::unique_ptr<CDosWalk> m_pWalk = std::make_unique<CDosWalk>();
};

std::vector<CDosLaterRequest> Requests(const std::map<std::string, CDosLaterRequest>& mapRequests) {
    std::vector<CDosLaterRequest> arrRequests;
    arrRequests.reserve(mapRequests.size());
    for (const auto& [strName, request] : mapRequests)
        arrRequests.push_back(request);
    return arrRequests;
}

void ExpectStatus(const CListedEntry& expected, const CDosStatus& status) {
    EXPECT_EQ(status.attrib, expected.m_nAttrib);
    EXPECT_EQ(status.wr_time, expected.m_wTime);
    EXPECT_EQ(status.wr_date, expected.m_wDate);
    EXPECT_EQ(status.size, expected.m_lSize);
    EXPECT_EQ(status.file_id, expected.m_fileId);
}

// Upper and lower case 8.3 names are looked for by name, a mixed-case one and a long one
// (an alias) by reading the directory.
TEST_F(LaterStatusTest, StatusFoundLaterIsTheStatusASearchReads) {
    const std::vector<std::string> arrFiles = {"sub/UPPER.TXT", "sub/lower.txt", "sub/Mixed.Txt",
                                               "sub/a long name.text", "sub/READONLY"};
    for (std::size_t i = 0; i < arrFiles.size(); ++i) {
        m_tree.MakeFile(arrFiles[i], 1000 * static_cast<long long>(i) + 1);
        SetModified(m_tree, arrFiles[i], 800000000 + 86400 * static_cast<long long>(i));
    }
    chmod(m_tree.Path("sub/READONLY").c_str(), 0444);
    const std::map<std::string, CListedEntry> mapEager = Eager("c:\\sub\\");

    std::map<std::string, CDosStatus> mapNow;
    auto mapRequests = ListLater("c:\\sub\\", [&](CDosDirectoryScan& scan) {
        EXPECT_EQ(scan.GetAttrib() & _A_RDONLY, 0u) << scan.GetName();
        ASSERT_TRUE(scan.ReadStatus(mapNow[scan.GetName()])) << scan.GetName();
    });
    ASSERT_EQ(mapRequests.size(), arrFiles.size());
    std::vector<CDosLaterRequest> arrRequests = Requests(mapRequests);
    m_pWalk->FindLaterStatus(arrRequests.data(), arrRequests.size());
    for (const CDosLaterRequest& request : arrRequests) {
        SCOPED_TRACE(request.m_pszName);
        ASSERT_TRUE(request.m_bFound);
        ExpectStatus(mapEager.at(request.m_pszName), request.m_status);
        ExpectStatus(mapEager.at(request.m_pszName), mapNow.at(request.m_pszName));
    }
    EXPECT_EQ(mapEager.at("READONLY").m_nAttrib & _A_RDONLY, unsigned{_A_RDONLY});

    NewWalk();
    m_pWalk->FindLaterStatus(arrRequests.data(), arrRequests.size());
    for (const CDosLaterRequest& request : arrRequests) {
        EXPECT_FALSE(request.m_bFound) << request.m_pszName << " by another walk";
        EXPECT_EQ(request.m_nError, ENOENT) << request.m_pszName;
    }
}

// Each in a directory of its own: d1 holds the file F.TXT, and so on.
struct CChange {
    const char* m_pszWhat;
    std::function<void(const CTempTree&)> m_fnChange;
    int m_nError; // why the file is not found
    // Where the change and the look for the file are made: here, or in a child process that has
    // what the change needs. Nothing when that cannot be had here.
    std::function<std::optional<bool>(const std::function<bool()>&)> m_fnRun =
        [](const std::function<bool()>& fn) { return std::optional<bool>(fn()); };
};

void Rename(const CTempTree& tree, const char* pszFrom, const char* pszTo) {
    ASSERT_EQ(std::rename(tree.Path(pszFrom).c_str(), tree.Path(pszTo).c_str()), 0);
}

// Root examines every directory: the user takes its permissions away, and looks.
std::optional<bool> AsUser(const std::function<bool()>& fn) {
    return RunUnprivileged(fn);
}

TEST_F(LaterStatusTest, AFileChangedSinceItWasListedIsNotFoundAndSaysWhy) {
    const std::vector<CChange> arrChanges = {
        {"removed", [](const CTempTree& tree) { std::remove(tree.Path("d1/F.TXT").c_str()); },
         ENOENT},
        {"replaced by another file",
         [](const CTempTree& tree) {
             tree.MakeFile("other");
             Rename(tree, "other", "d2/F.TXT");
         },
         ENOENT},
        {"renamed", [](const CTempTree& tree) { Rename(tree, "d3/F.TXT", "d3/G.TXT"); }, ENOENT},
        {"replaced by a directory",
         [](const CTempTree& tree) {
             std::remove(tree.Path("d4/F.TXT").c_str());
             tree.MakeDir("d4/F.TXT");
         },
         ENOENT},
        // The same file is there through the link, and the walk follows no link.
        {"its directory moved and a link left in its place",
         [](const CTempTree& tree) {
             Rename(tree, "d5", "moved");
             MakeLink(tree, "moved", "d5");
         },
         ENOENT},
        {"replaced by a link to it",
         [](const CTempTree& tree) {
             Rename(tree, "d6/F.TXT", "d6/G.TXT");
             MakeLink(tree, "G.TXT", "d6/F.TXT");
         },
         ENOENT},
        {"its directory replaced by another",
         [](const CTempTree& tree) {
             Rename(tree, "d7", "old");
             tree.MakeFile("d7/F.TXT");
         },
         ENOENT},
        {"its directory made unreadable",
         [](const CTempTree& tree) { chmod(tree.Path("d8").c_str(), 0); }, EACCES, AsUser},
        {"its directory's entries made unexaminable",
         [](const CTempTree& tree) { chmod(tree.Path("d9").c_str(), 0644); }, EACCES, AsUser},
        // No loss: a search lists no file mounted there from elsewhere.
        {"another file mounted over it", [](const CTempTree&) {}, 0,
         [this](const std::function<bool()>& fn) {
             m_tree.MakeFile("mounted");
             return RunWithBindMounts({{m_tree.Path("mounted"), m_tree.Path("d10/F.TXT")}}, [&] {
                 // The root the table holds lies in the mounts as they were.
                 DosSetDriveTable(("c=" + m_tree.Root()).c_str());
                 return fn();
             });
         }},
    };
    std::vector<std::string> arrSkipped;
    for (std::size_t i = 0; i < arrChanges.size(); ++i) {
        const CChange& change = arrChanges[i];
        SCOPED_TRACE(change.m_pszWhat);
        const std::string strDir = "d" + std::to_string(i + 1);
        m_tree.MakeFile(strDir + "/F.TXT");
        GiveToUnprivileged(m_tree.Path(strDir));
        int nError = -1;
        const std::optional<bool> bNotFound = change.m_fnRun([&] {
            // The requests point to the names the map holds.
            const auto mapRequests = ListLater("c:\\" + strDir + "\\");
            std::vector<CDosLaterRequest> arrRequests = Requests(mapRequests);
            change.m_fnChange(m_tree);
            m_pWalk->FindLaterStatus(arrRequests.data(), arrRequests.size());
            NewWalk();
            nError = arrRequests.size() == 1 ? arrRequests[0].m_nError : -1;
            return arrRequests.size() == 1 && !arrRequests[0].m_bFound && nError == change.m_nError;
        });
        if (!bNotFound)
            arrSkipped.push_back(change.m_pszWhat);
        else
            EXPECT_TRUE(*bNotFound) << "why: " << nError << " (-1 where asked in a child)";
    }
    if (!arrSkipped.empty())
        GTEST_SKIP() << "the rest passed; not here: " << arrSkipped.front() << " ...";
}

TEST_F(LaterStatusTest, AFileGoneWhileItsDirectoryIsHeldHasNoStatus) {
    m_tree.MakeFile("sub/GONE.TXT");
    m_tree.MakeFile("sub/KEPT.TXT");
    CDosDirectoryScan scan(m_pWalk.get());
    ASSERT_EQ(scan.First("c:\\sub\\*.*", _A_SUBDIR), 0u);
    while (std::string(scan.GetName()) != "GONE.TXT")
        ASSERT_EQ(scan.Next(), 0u);
    std::remove(m_tree.Path("sub/GONE.TXT").c_str());
    CDosStatus status;
    int nError = 0;
    EXPECT_FALSE(scan.ReadStatus(status, &nError));
    EXPECT_EQ(nError, ENOENT);
    // On a reader, or at once where there is none, with the same answer.
    struct CHanded {
        bool m_bStatus = false;
        int m_nError = -1;
    };
    const CDosStatusDone OnDone = [](void* pHanded, void*, const CDosStatus* pStatus, int nWhy) {
        *static_cast<CHanded*>(pHanded) = {pStatus != nullptr, nWhy};
    };
    CHanded gone;
    scan.ReadStatusLater(OnDone, &gone, nullptr);
    // Find next passes such an entry over in the listing held.
    EXPECT_EQ(ListNames("c:\\sub\\*.*", 0), std::vector<std::string>{"KEPT.TXT"});
    ASSERT_EQ(scan.Next(), 0u);
    EXPECT_EQ(std::string(scan.GetName()), "KEPT.TXT");
    EXPECT_TRUE(scan.ReadStatus(status));
    CHanded kept;
    scan.ReadStatusLater(OnDone, &kept, nullptr);
    scan.Release();
    m_pWalk.reset();
    EXPECT_FALSE(gone.m_bStatus) << "the walk's end hands every status over";
    EXPECT_EQ(gone.m_nError, ENOENT);
    EXPECT_TRUE(kept.m_bStatus);
    EXPECT_EQ(kept.m_nError, 0);
}

} // namespace
