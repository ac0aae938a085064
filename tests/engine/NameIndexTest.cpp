// The name index alone: what it lists for the files it is given, by hand and from scans of a
// real tree, and what it forgets.
#include "engine/NameIndex.h"

#include "core/AnsiString.h"
#include "core/FileDescriptor.h"
#include "dos/DriveTable.h"
#include "engine/FileInfo.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

// "NAME dir size" of every entry of the list, head to tail.
std::vector<std::string> Listed(const CObList& list) {
    std::vector<std::string> arrEntries;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* pInfo = static_cast<const CFileInfo*>(list.GetNext(pos));
        arrEntries.push_back(std::string(pInfo->m_strName) + " " + std::string(pInfo->m_strPath) +
                             " " + std::to_string(pInfo->m_lSize));
    }
    return arrEntries;
}

void AddByHand(CNameIndex& index, const char* pszName, const CString& strDir, DWORD lSize) {
    index.Add({pszName, nullptr, {_A_ARCH, 0, 0, lSize, {}}}, strDir);
}

// Enough names that the table grows many times over, names that differ only in letter case or
// in their extension, and names of the full twelve characters: the list holds exactly the
// names given more than once, sorted as lstrcmp sorts, each one's files latest first.
TEST(NameIndexTest, ListsExactlyTheNamesGivenTwiceSortedAcrossManyGrowths) {
    CNameIndex index;
    CObList list;
    struct CFiled {
        std::string m_strName;
        std::string m_strDir;
        DWORD m_lSize;
    };
    std::vector<CFiled> arrFiled;
    std::vector<CString> arrDirs;
    arrDirs.reserve(40);
    for (int nDir = 0; nDir < 40; ++nDir)
        arrDirs.push_back(CString(("c:\\d" + std::to_string(nDir) + "\\").c_str()));
    const std::vector<std::string> arrForms = {"F%05d.TXT", "f%05d.TXT", "F%05d", "F%05d.TX",
                                               "LONGER%05d.EXE"};
    DWORD lSize = 0;
    for (int nDir = 0; nDir < 40; ++nDir) {
        for (int n = 0; n < 6000; ++n) {
            // Every name once in the first directory; some again further on.
            if (nDir != 0 && n % (nDir + 7) != 0)
                continue;
            char szName[16];
            std::snprintf(szName, sizeof szName, arrForms[n % arrForms.size()].c_str(), n);
            szName[12] = '\0';
            AddByHand(index, szName, arrDirs[nDir], ++lSize);
            arrFiled.push_back({szName, std::string(arrDirs[nDir]), lSize});
        }
    }
    index.BuildList(list);

    std::vector<CFiled> arrExpected;
    for (const CFiled& filed : arrFiled)
        if (std::count_if(arrFiled.begin(), arrFiled.end(), [&](const CFiled& other) {
                return other.m_strName == filed.m_strName;
            }) > 1)
            arrExpected.push_back(filed);
    std::stable_sort(arrExpected.begin(), arrExpected.end(), [](const CFiled& a, const CFiled& b) {
        const int nOrder = lstrcmp(a.m_strName.c_str(), b.m_strName.c_str());
        return nOrder != 0 ? nOrder < 0 : a.m_lSize > b.m_lSize;
    });
    std::vector<std::string> arrExpectedText;
    arrExpectedText.reserve(arrExpected.size());
    for (const CFiled& filed : arrExpected)
        arrExpectedText.push_back(filed.m_strName + " " + filed.m_strDir + " " +
                                  std::to_string(filed.m_lSize));
    EXPECT_EQ(index.GetCount(), 6000);
    EXPECT_EQ(Listed(list), arrExpectedText);
    EXPECT_TRUE(index.Contains("F00000.TXT"));
    EXPECT_TRUE(index.Contains("f00001.TXT"));
    EXPECT_FALSE(index.Contains("f00000.TXT"));

    index.Clear(list);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(index.GetCount(), 0);
    EXPECT_FALSE(index.Contains("F00000.TXT"));
    // A new search after a clear lists only its own files, while the old records go.
    AddByHand(index, "AGAIN.TXT", arrDirs[0], 1);
    AddByHand(index, "AGAIN.TXT", arrDirs[1], 2);
    index.BuildList(list);
    EXPECT_EQ(Listed(list),
              (std::vector<std::string>{"AGAIN.TXT c:\\d1\\ 2", "AGAIN.TXT c:\\d0\\ 1"}));
    index.RemoveListed(list, list.GetHeadPosition());
    EXPECT_EQ(Listed(list), std::vector<std::string>{"AGAIN.TXT c:\\d0\\ 1"});
    index.Clear(list);
}

// Every file of the directories given, as a walk meets them; fnRead sees each directory once its
// scan has read it.
void AddScanned(CNameIndex& index, const std::vector<const char*>& arrDirs,
                const std::function<void(const std::string& strDir)>& fnRead = {}) {
    for (const char* pszDir : arrDirs) {
        const CString strDir(pszDir);
        CDosDirectoryScan scan(&index.GetWalk());
        unsigned n = scan.First(strDir + "*.*", _A_SUBDIR);
        if (fnRead)
            fnRead(pszDir);
        for (; n == 0; n = scan.Next())
            if ((scan.GetAttrib() & _A_SUBDIR) == 0)
                index.Add({scan.GetName(), &scan, {}}, strDir);
    }
}

// "c:\dir\NAME why" of every file the index says it left out.
void CollectLost(CNameIndex& index, std::vector<std::string>& arrLost) {
    index.SetLostFileHandler([&arrLost](LPCSTR lpszPath, int nError) {
        arrLost.push_back(std::string(lpszPath) + " " + std::strerror(nError));
    });
}

// Files given as a walk meets them: a name's first file is looked at only when the list is
// built, so what it lists is that file as it is then; one gone by then is left out and said, and
// a name left with one file with it. Later files are looked at as they are met.
TEST(NameIndexTest, FirstFilesAreLookedAtWhenTheListIsBuilt) {
    CTempTree tree;
    for (const char* pszFile : {"A/X.TXT", "B/X.TXT", "C/X.TXT", "A/Y.TXT", "B/Y.TXT", "A/Z.TXT"})
        tree.MakeFile(pszFile, 100);
    DosSetDriveTable(("c=" + tree.Root()).c_str());
    CNameIndex index;
    std::vector<std::string> arrLost;
    CollectLost(index, arrLost);
    AddScanned(index, {"c:\\a\\", "c:\\b\\", "c:\\c\\"});
    tree.MakeFile("A/X.TXT", 300);
    ASSERT_EQ(unlink(tree.Path("A/Y.TXT").c_str()), 0);
    CObList list;
    index.BuildList(list);
    EXPECT_EQ(Listed(list), (std::vector<std::string>{"X.TXT c:\\c\\ 100", "X.TXT c:\\b\\ 100",
                                                      "X.TXT c:\\a\\ 300"}));
    EXPECT_EQ(index.GetCount(), 3);
    EXPECT_EQ(arrLost,
              std::vector<std::string>{"c:\\a\\Y.TXT " + std::string(std::strerror(ENOENT))});
    index.Clear(list);
    DosSetDriveTable("");
}

// Between the walk and the list, or between the reading of a directory and the walk's meeting
// its files: a file whose status cannot be had then is left out, its name still found, and the
// handler told which and why, whether the first file of its name or a later one.
TEST(NameIndexTest, AFileThatCannotBeLookedAtIsLeftOutAndSaid) {
    struct CCase {
        const char* m_pszWhat;
        const char* m_pszDir; // where it is changed, on the host
        bool m_bOnceRead;     // as soon as the walk has read that directory, else after the walk
        std::function<void(const std::string& strDir)> m_fnChange;
        const char* m_pszLost; // where the file left out lies
        int m_nError;
        bool m_bAsUser = false; // root examines what the user may not
    };
    const auto Remove = [](const std::string& strDir) { unlink((strDir + "/X.TXT").c_str()); };
    const auto Replace = [](const std::string& strDir) {
        const std::string strOther = strDir + "/../other";
        const CFileDescriptor fdOther(open(strOther.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        std::rename(strOther.c_str(), (strDir + "/X.TXT").c_str());
    };
    const auto Lock = [](const std::string& strDir) { chmod(strDir.c_str(), 0); };
    const auto Unsearchable = [](const std::string& strDir) { chmod(strDir.c_str(), 0644); };
    const std::vector<CCase> arrCases = {
        {"the first file removed", "A", false, Remove, "c:\\a\\", ENOENT},
        {"the first file replaced", "A", false, Replace, "c:\\a\\", ENOENT},
        {"the first file's directory made unreadable", "A", false, Lock, "c:\\a\\", EACCES, true},
        {"a later file removed", "B", true, Remove, "c:\\b\\", ENOENT},
        {"a later file's directory made unsearchable", "B", true, Unsearchable, "c:\\b\\", EACCES,
         true},
    };
    bool bSkipped = false;
    for (const CCase& test : arrCases) {
        SCOPED_TRACE(test.m_pszWhat);
        CTempTree tree;
        for (const char* pszFile : {"A/X.TXT", "B/X.TXT", "C/X.TXT"})
            tree.MakeFile(pszFile, 100);
        const std::string strChanged = tree.Path(test.m_pszDir);
        GiveToUnprivileged(strChanged);
        DosSetDriveTable(("c=" + tree.Root()).c_str());
        std::vector<std::string> arrListed;
        std::vector<std::string> arrLost;
        int nNames = 0;
        const auto Search = [&] {
            CNameIndex index;
            CollectLost(index, arrLost);
            AddScanned(index, {"c:\\a\\", "c:\\b\\", "c:\\c\\"}, [&](const std::string& strDir) {
                if (test.m_bOnceRead && strDir == test.m_pszLost)
                    test.m_fnChange(strChanged);
            });
            if (!test.m_bOnceRead)
                test.m_fnChange(strChanged);
            CObList list;
            index.BuildList(list);
            arrListed = Listed(list);
            nNames = index.GetCount();
            index.Clear(list);
        };
        std::vector<std::string> arrExpected = {"X.TXT c:\\c\\ 100", "X.TXT c:\\b\\ 100",
                                                "X.TXT c:\\a\\ 100"};
        std::erase(arrExpected, std::string("X.TXT ") + test.m_pszLost + " 100");
        const std::vector<std::string> arrSaid = {std::string(test.m_pszLost) + "X.TXT " +
                                                  std::strerror(test.m_nError)};
        if (!test.m_bAsUser) {
            Search();
            EXPECT_EQ(arrListed, arrExpected);
            EXPECT_EQ(arrLost, arrSaid);
            EXPECT_EQ(nNames, 1);
        } else if (const std::optional<bool> bAsSaid = RunUnprivileged([&] {
                       Search();
                       return arrListed == arrExpected && arrLost == arrSaid && nNames == 1;
                   })) {
            EXPECT_TRUE(*bAsSaid);
        } else {
            bSkipped = true;
        }
        DosSetDriveTable("");
    }
    if (bSkipped)
        GTEST_SKIP() << "the rest passed; the user's cases need a user to switch to";
}

} // namespace
