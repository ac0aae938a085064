#include "dos/Remove.h"

#include "DosTestTree.h"
#include "RemoveSteps.h"
#include "dos/DriveTable.h"
#include "dos/Find.h"
#include "support/ServedTree.h"
#include "support/ShellCommand.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// lstat does not follow links, so a symbolic link counts as itself, even one whose target has
// gone. Following it would let a deleted link target look like a deleted link.
bool Exists(const CTempTree& tree, const std::string& strRelative) {
    struct stat st;
    return lstat(tree.Path(strRelative).c_str(), &st) == 0;
}

std::uint64_t InodeOf(const CTempTree& tree, const std::string& strRelative) {
    struct stat st;
    return lstat(tree.Path(strRelative).c_str(), &st) == 0 ? st.st_ino : 0;
}

bool KeepsBirthTimes(const CTempTree& tree) {
    struct statx stx;
    return statx(AT_FDCWD, tree.Root().c_str(), 0, STATX_BTIME, &stx) == 0 &&
           (stx.stx_mask & STATX_BTIME) != 0;
}

void Append(const CTempTree& tree, const std::string& strRelative, const char* pszText) {
    FILE* pFile = std::fopen(tree.Path(strRelative).c_str(), "a");
    ASSERT_NE(pFile, nullptr);
    std::fputs(pszText, pFile);
    std::fclose(pFile);
}

std::string ReadWhole(const std::string& strPath) {
    std::string strText;
    if (std::FILE* pFile = std::fopen(strPath.c_str(), "rb")) {
        char achBuffer[256];
        for (std::size_t n; (n = std::fread(achBuffer, 1, sizeof achBuffer, pFile)) > 0;)
            strText.append(achBuffer, n);
        std::fclose(pFile);
    }
    return strText;
}

void WriteWhole(const std::string& strPath, const std::string& strText) {
    std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
    ASSERT_NE(pFile, nullptr) << strPath;
    std::fwrite(strText.data(), 1, strText.size(), pFile);
    std::fclose(pFile);
}

// What another program does to the listed file between the search and the delete: its
// replacement with another of the same size and the same times (cp -p a/X.TXT ref;
// rm a/X.TXT; echo NEW >a/X.TXT; touch -r ref a/X.TXT), or with other contents.
struct CReplacement {
    const char* m_pszWhat;
    const char* m_pszNewText;
    bool m_bCopiesTime;
};
const CReplacement REPLACEMENTS[] = {
    {"another size", "NEW DATA written on the server\n", false},
    {"the same size and a copied time", "NEW!\n", true},
};
const char* const LISTED_TEXT = "old!\n";

void Replace(const std::string& strPath, const CReplacement& replacement) {
    struct stat st;
    ASSERT_EQ(stat(strPath.c_str(), &st), 0);
    ASSERT_EQ(unlink(strPath.c_str()), 0);
    WriteWhole(strPath, replacement.m_pszNewText);
    if (replacement.m_bCopiesTime) {
        const timespec arrTimes[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, strPath.c_str(), arrTimes, 0), 0);
    }
}

class RemoveTest : public CDosTreeTest {
protected:
    void TearDown() override { DosSetRemoveStepHandler({}); }
};

TEST_F(RemoveTest, DeletesExactlyTheFileItsPathNames) {
    m_tree.MakeFile("dir/Case.txt", 1);
    m_tree.MakeFile("dir/case.txt", 2);
    m_tree.MakeFile("dir/other.txt", 3);
    std::string strAliasOfLower;
    CDosFileId idLower;
    for (const CListedEntry& entry : ListEntries("c:\\dir\\*.*", 0)) {
        if (entry.m_lSize == 2) {
            strAliasOfLower = entry.m_strName;
            idLower = entry.m_fileId;
        }
    }
    ASSERT_NE(strAliasOfLower, "CASE.TXT");
    const CDosFileId idUpper = FileIdOf("c:\\dir\\CASE.TXT");
    EXPECT_EQ(DosRemove(("C:\\DIR\\" + strAliasOfLower).c_str(), idLower), 0);
    EXPECT_FALSE(Exists(m_tree, "dir/case.txt"));
    EXPECT_TRUE(Exists(m_tree, "dir/Case.txt"));
    EXPECT_EQ(DosRemove("c:\\dir\\case.txt", idUpper), 0);
    std::vector<std::string> arrLeft;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_tree.Path("dir")))
        arrLeft.push_back(entry.path().filename());
    EXPECT_EQ(arrLeft, std::vector<std::string>{"other.txt"}) << "nothing else stays behind";
}

// The path names another file than the search listed: the delete removes nothing.
TEST_F(RemoveTest, AFileThePathNamesOnlyNowIsLeftAlone) {
    // A case twin takes the plain name once the listed file has gone.
    m_tree.MakeFile("twins/X.TXT", 1);
    m_tree.MakeFile("twins/x.txt", 2);
    const CDosFileId idUpper = FileIdOf("c:\\twins\\X.TXT");
    ASSERT_EQ(DosRemove("c:\\twins\\x.txt", idUpper), 0);
    // The first delete took X.TXT away, so the same path now leads to x.txt. The old identity does
    // not fit that file, and a second delete of one list entry must not take the twin.
    EXPECT_EQ(DosRemove("c:\\twins\\x.txt", idUpper), -1);
    EXPECT_TRUE(Exists(m_tree, "twins/x.txt"));
    // A name made since the search sorts first and takes the plain name.
    m_tree.MakeFile("made/readme.txt", 1);
    const CDosFileId idListed = FileIdOf("c:\\made\\README.TXT");
    m_tree.MakeFile("made/README.TXT", 2);
    // README.TXT now owns the plain name ('R' is 0x52, 'r' is 0x72), while the identity is that of
    // readme.txt. Path and identity disagree, so neither file may go.
    EXPECT_EQ(DosRemove("c:\\made\\readme.txt", idListed), -1);
    EXPECT_TRUE(Exists(m_tree, "made/README.TXT"));
    EXPECT_TRUE(Exists(m_tree, "made/readme.txt"));
    // The same name, another file.
    m_tree.MakeFile("swap/FILE.TXT", 1);
    const CDosFileId idOld = FileIdOf("c:\\swap\\FILE.TXT");
    m_tree.MakeFile("swap/new", 2);
    // The replacement is made while the old file still exists, so the two cannot share an inode
    // number. Deleting and creating anew could hand the old number out again and make the
    // identities equal.
    ASSERT_EQ(std::rename(m_tree.Path("swap/new").c_str(), m_tree.Path("swap/FILE.TXT").c_str()),
              0);
    EXPECT_EQ(DosRemove("c:\\swap\\file.txt", idOld), -1);
    EXPECT_TRUE(Exists(m_tree, "swap/FILE.TXT"));
}

// ext4 hands a freed inode number to the next file made: one made with the listed file's size
// and time in its place differs from it in its birth time alone.
TEST_F(RemoveTest, AFileMadeInTheListedOnesPlaceUnderItsInodeNumberIsLeftAlone) {
    if (!KeepsBirthTimes(m_tree))
        GTEST_SKIP() << "the file system here keeps no birth times";
    m_tree.MakeFile("a6/U.TXT", 5);
    SetModified(m_tree, "a6/U.TXT", 1700000000);
    const CDosFileId idListed = FileIdOf("c:\\a6\\U.TXT");
    const std::uint64_t nInode = InodeOf(m_tree, "a6/U.TXT");
    ASSERT_EQ(unlink(m_tree.Path("a6/U.TXT").c_str()), 0);
    bool bReused = false;
    for (int i = 0; i < 64 && !bReused; ++i) {
        const std::string strNew = "a6/new" + std::to_string(i);
        m_tree.MakeFile(strNew, 5);
        SetModified(m_tree, strNew, 1700000000);
        bReused = InodeOf(m_tree, strNew) == nInode;
        if (bReused) {
            ASSERT_EQ(std::rename(m_tree.Path(strNew).c_str(), m_tree.Path("a6/U.TXT").c_str()), 0);
        }
    }
    if (!bReused)
        GTEST_SKIP() << "the file system here gave the freed inode number to no new file";
    EXPECT_EQ(DosRemove("c:\\a6\\u.txt", idListed), -1);
    EXPECT_TRUE(Exists(m_tree, "a6/U.TXT"));
}

// The same file, but not as the user saw it listed.
TEST_F(RemoveTest, AFileWrittenSinceItWasListedIsLeftAlone) {
    const struct {
        const char* m_pszName;
        const char* m_pszAppended;
        long long m_nModified;
    } arrCases[] = {
        {"GROWN.TXT", "more", 1700000000},
        {"TOUCHED.TXT", "", 1700000002},
    };
    for (const auto& test : arrCases) {
        m_tree.MakeFile(test.m_pszName, 3);
        SetModified(m_tree, test.m_pszName, 1700000000);
        const CDosFileId idListed = FileIdOf(std::string("c:\\") + test.m_pszName);
        Append(m_tree, test.m_pszName, test.m_pszAppended);
        SetModified(m_tree, test.m_pszName, test.m_nModified);
        EXPECT_EQ(DosRemove((std::string("c:\\") + test.m_pszName).c_str(), idListed), -1)
            << test.m_pszName;
        EXPECT_TRUE(Exists(m_tree, test.m_pszName)) << test.m_pszName;
    }
}

// Another program renames a hard link of a file no one listed over the listed name, at a
// moment of its own while the delete goes on: whatever it hits, the victim keeps its link.
TEST_F(RemoveTest, NoFileRenamedOverTheListedOneMidwayIsUnlinked) {
    constexpr int TRIALS = 5000;
    m_tree.MakeFile("victim/KEEP.TXT", 7);
    m_tree.MakeDir("dir");
    const std::string strLink = m_tree.Path("dir/link");
    const std::string strListed = m_tree.Path("dir/U.TXT");
    // The other program waits for each trial spinning, so that its moment is measured from
    // the start of the delete, not from a thread's start.
    std::atomic<int> nStarted = 0;
    std::atomic<int> nRenamed = 0;
    std::atomic<std::uint32_t> nDelay = 0;
    std::thread other([&] {
        std::mt19937 random(20);
        for (int nTrial = 1; nTrial <= TRIALS; ++nTrial) {
            while (nStarted.load() < nTrial)
                ;
            const auto nSpins = static_cast<std::uint32_t>(random() % 8000);
            for (nDelay = 0; nDelay.load(std::memory_order_relaxed) < nSpins;)
                nDelay.fetch_add(1, std::memory_order_relaxed);
            std::rename(strLink.c_str(), strListed.c_str());
            nRenamed = nTrial;
        }
    });
    int nWrong = 0;
    int nDeleted = 0;
    for (int nTrial = 1; nTrial <= TRIALS; ++nTrial) {
        m_tree.MakeFile("dir/U.TXT", 1);
        const CDosFileId idListed = FileIdOf("c:\\dir\\U.TXT");
        if (link(m_tree.Path("victim/KEEP.TXT").c_str(), strLink.c_str()) != 0)
            break;
        nStarted = nTrial;
        nDeleted += DosRemove("c:\\dir\\u.txt", idListed) == 0 ? 1 : 0;
        while (nRenamed.load() < nTrial)
            ;
        struct stat st;
        nWrong +=
            stat(m_tree.Path("victim/KEEP.TXT").c_str(), &st) == 0 && st.st_nlink == 2 ? 0 : 1;
        fs::remove_all(m_tree.Path("dir"));
        m_tree.MakeDir("dir");
    }
    nStarted = TRIALS;
    other.join();
    EXPECT_EQ(nWrong, 0) << "of " << TRIALS << " trials";
    EXPECT_GT(nDeleted, 0) << "the listed file was never the one there";
}

TEST_F(RemoveTest, ASwappedRootOrDirectoryLeadsNowhereElse) {
    CTempTree other;
    other.MakeFile("a/DUP.TXT", 1);
    m_tree.MakeFile("c/a/DUP.TXT", 1);
    m_tree.MakeFile("c/b/DUP.TXT", 1);
    // The drive is mapped to a subdirectory of the tree, so that its root can itself be renamed
    // and replaced below.
    DosSetDriveTable(("c=" + m_tree.Path("c")).c_str());
    const CDosFileId idA = FileIdOf("c:\\a\\DUP.TXT");
    const CDosFileId idB = FileIdOf("c:\\b\\DUP.TXT");
    ASSERT_EQ(std::rename(m_tree.Path("c").c_str(), m_tree.Path("held").c_str()), 0);
    // The path the drive was mapped with now leads into the other tree, which has an a/DUP.TXT as
    // well. Resolving that path afresh would reach the wrong file.
    MakeLink(m_tree, other.Root(), "c");
    EXPECT_EQ(DosRemove("c:\\a\\dup.txt", idA), 0) << "the drive is the directory it was";
    EXPECT_FALSE(Exists(m_tree, "held/a/DUP.TXT"));
    EXPECT_TRUE(Exists(other, "a/DUP.TXT"));
    ASSERT_EQ(std::rename(m_tree.Path("held/b").c_str(), m_tree.Path("b.old").c_str()), 0);
    // The same swap one level below the root: b is now a link to a directory that also holds a
    // DUP.TXT, and the walk must not follow it.
    MakeLink(m_tree, other.Path("a"), "held/b");
    EXPECT_EQ(DosRemove("c:\\b\\dup.txt", idB), -1);
    EXPECT_TRUE(Exists(other, "a/DUP.TXT"));
}

// A directory or a file mounted inside a drive, from another file system or from its own.
TEST_F(RemoveTest, NothingMountedInADriveIsListedOrDeletedThere) {
    CTempTree other;
    other.MakeFile("FILE.TXT", 1);
    m_tree.MakeFile("c/ROOT.TXT", 1);
    m_tree.MakeFile("c/BOUND.TXT", 2);
    m_tree.MakeFile("c/SELF.TXT", 3);
    m_tree.MakeDir("c/sub");
    m_tree.MakeDir("c/self");
    const std::optional<bool> bPassed = RunWithBindMounts(
        {{other.Root(), m_tree.Path("c/sub")},
         {m_tree.Path("c"), m_tree.Path("c/self")},
         {other.Path("FILE.TXT"), m_tree.Path("c/BOUND.TXT")},
         {m_tree.Path("c/ROOT.TXT"), m_tree.Path("c/SELF.TXT")}},
        [&] {
            DosSetDriveTable(("c=" + m_tree.Path("c") + ";d=" + other.Root()).c_str());
            const CDosFileId idFile = FileIdOf("d:\\FILE.TXT");
            const CDosFileId idRoot = FileIdOf("c:\\ROOT.TXT");
            unsigned nSystem = 0;
            for (const CListedEntry& entry : ListEntries("c:\\*.*", _A_SUBDIR | _A_SYSTEM))
                nSystem += (entry.m_nAttrib & _A_SYSTEM) != 0 ? 1 : 0;
            _find_t find;
            return nSystem == 4 &&
                   ListNames("c:\\*.*", _A_SUBDIR) == std::vector<std::string>{"ROOT.TXT"} &&
                   _dos_findfirst("c:\\sub\\*.*", _A_SUBDIR, &find) == DOS_ERROR_PATH_NOT_FOUND &&
                   _dos_findfirst("c:\\self\\*.*", _A_SUBDIR, &find) == DOS_ERROR_PATH_NOT_FOUND &&
                   idFile.m_nFingerprint != 0 && DosRemove("c:\\sub\\file.txt", idFile) == -1 &&
                   DosRemove("c:\\self\\root.txt", idRoot) == -1 &&
                   DosRemove("c:\\bound.txt", idFile) == -1 &&
                   DosRemove("c:\\self.txt", idRoot) == -1 && Exists(other, "FILE.TXT") &&
                   Exists(m_tree, "c/ROOT.TXT");
        });
    if (!bPassed.has_value())
        GTEST_SKIP() << "cannot bind-mount here (needs CAP_SYS_ADMIN in a mount namespace)";
    EXPECT_TRUE(*bPassed) << "a bind mount was entered or deleted through";
}

TEST_F(RemoveTest, LeavesEverythingButRegularFilesAlone) {
    m_tree.MakeFile("dir/file");
    m_tree.MakeDir("empty");
    MakeLink(m_tree, "dir/file", "filelink");
    MakeLink(m_tree, "dir", "dirlink");
    MakeLink(m_tree, "/", "rootlink");
    ASSERT_EQ(mkfifo(m_tree.Path("fifo").c_str(), 0644), 0);
    const CDosFileId idFile = FileIdOf("c:\\dir\\FILE");
    ASSERT_NE(idFile.m_nFingerprint, 0u);
    const std::vector<std::string> arrPaths = {"c:\\empty",         "c:\\filelink",
                                               "c:\\dirlink\\file", "c:\\rootlink\\etc\\passwd",
                                               "c:\\fifo",          "c:\\dir\\*.*",
                                               "c:\\dir\\fil?",     "c:\\dir\\missing",
                                               "c:\\dir\\",         "c:\\dir\\file\\x",
                                               "q:\\dir\\file",     "c:\\dir\\..\\dir\\file",
                                               "dir\\file",         ""};
    for (const std::string& strPath : arrPaths)
        EXPECT_EQ(DosRemove(strPath.c_str(), idFile), -1) << strPath;
    EXPECT_EQ(DosRemove(nullptr, idFile), -1);
    EXPECT_EQ(DosRemove("c:\\dir\\file", CDosFileId{}), -1) << "no identity, no file";
    for (const char* pszLeft : {"dir/file", "empty", "filelink", "dirlink", "rootlink", "fifo"})
        EXPECT_TRUE(Exists(m_tree, pszLeft)) << pszLeft;
    EXPECT_TRUE(fs::exists("/etc/passwd"));
}

TEST_F(RemoveTest, AModeWithoutWriteBitsIsReadOnlyEvenToRoot) {
    m_tree.MakeFile("locked.txt");
    // Unlinking needs write permission on the directory, not on the file, and root passes
    // permission checks anyway. The system would allow this delete, so the layer has to read the
    // mode bits itself.
    ASSERT_EQ(chmod(m_tree.Path("locked.txt").c_str(), 0444), 0);
    const std::vector<CListedEntry> arrEntries = ListEntries("c:\\LOCKED.TXT", 0);
    ASSERT_EQ(arrEntries.size(), 1u);
    EXPECT_EQ(arrEntries[0].m_nAttrib, _A_ARCH | _A_RDONLY);
    EXPECT_EQ(DosRemove("c:\\locked.txt", arrEntries[0].m_fileId), -1);
    EXPECT_TRUE(Exists(m_tree, "locked.txt"));
}

TEST_F(RemoveTest, ReadOnlyFilesAreNotDeletedByAnUnprivilegedUser) {
    m_tree.MakeFile("theirs.txt");
    m_tree.MakeDir("open");
    // Anyone may unlink in a directory of mode 0777, so for open/readonly.txt the refusal must
    // come from the file's own mode: 0644 gives write access to the owner alone.
    ASSERT_EQ(chmod(m_tree.Path("open").c_str(), 0777), 0);
    m_tree.MakeFile("open/readonly.txt");
    ASSERT_EQ(chmod(m_tree.Path("open/readonly.txt").c_str(), 0644), 0);
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to switch to the user nobody";
    // Taken while still root, so the unprivileged calls get valid identities and are refused for
    // lack of rights only.
    const CDosFileId idTheirs = FileIdOf("c:\\THEIRS.TXT");
    const CDosFileId idReadOnly = FileIdOf("c:\\open\\READONLY.TXT");
    const std::optional<bool> bPassed = RunUnprivileged([&] {
        return DosRemove("c:\\theirs.txt", idTheirs) == -1 &&
               DosRemove("c:\\open\\readonly.txt", idReadOnly) == -1;
    });
    ASSERT_TRUE(bPassed.has_value()) << "could not switch to the user nobody";
    EXPECT_TRUE(*bPassed);
    EXPECT_TRUE(Exists(m_tree, "theirs.txt"));
    EXPECT_TRUE(Exists(m_tree, "open/readonly.txt"));
}

// Another program's step at one moment between the delete's steps, taken there by the test: a
// hard link of a file no one listed renamed over the listed name once the listed file has been
// checked, or over the aside place once it has been moved there, maybe with a new file made
// under the listed name then. Whatever it does, the other file keeps its link, and a file that
// cannot go back under its name is said where it is.
TEST_F(RemoveTest, AFileRenamedOverTheListedOneBetweenTheStepsIsNeverUnlinked) {
    const struct {
        const char* m_pszWhat;
        ERemoveStep m_nStep;
        bool m_bNameTaken; // a new file under the listed name at the step
        int m_nResult;
        const char* m_pszAtListedName; // the file then under the listed name
    } arrCases[] = {
        {"nothing", ERemoveStep::Checked, false, 0, nullptr},
        {"over the listed name once checked", ERemoveStep::Checked, false, -1, "victim"},
        {"over the aside place", ERemoveStep::MovedAside, false, -1, "victim"},
        {"over the aside place, the name taken", ERemoveStep::MovedAside, true, -1, "new"},
    };
    m_tree.MakeFile("victim/KEEP.TXT", 7);
    const std::string strVictim = m_tree.Path("victim/KEEP.TXT");
    for (const auto& test : arrCases) {
        SCOPED_TRACE(test.m_pszWhat);
        m_tree.MakeFile("dir/U.TXT", 1);
        const std::string strListed = m_tree.Path("dir/U.TXT");
        const CDosFileId idListed = FileIdOf("c:\\dir\\U.TXT");
        const std::string strLink = m_tree.Path("dir/link");
        if (test.m_nResult != 0) {
            ASSERT_EQ(link(strVictim.c_str(), strLink.c_str()), 0);
        }
        bool bStepTaken = false;
        DosSetRemoveStepHandler([&](ERemoveStep nStep, int fdDir, const char* pszName) {
            if (nStep != test.m_nStep || test.m_nResult == 0)
                return;
            bStepTaken = true;
            EXPECT_EQ(renameat(AT_FDCWD, strLink.c_str(), fdDir, pszName), 0);
            if (test.m_bNameTaken)
                WriteWhole(strListed, "new");
        });
        std::string strLeftAt;
        EXPECT_EQ(DosRemove("c:\\dir\\u.txt", idListed, &strLeftAt), test.m_nResult);
        EXPECT_EQ(bStepTaken, test.m_nResult != 0);
        struct stat stVictim;
        ASSERT_EQ(stat(strVictim.c_str(), &stVictim), 0);
        EXPECT_EQ(stVictim.st_nlink, test.m_nResult == 0 ? 1u : 2u);
        if (!test.m_pszAtListedName) {
            EXPECT_FALSE(Exists(m_tree, "dir/U.TXT"));
        } else if (std::string(test.m_pszAtListedName) == "victim") {
            EXPECT_EQ(InodeOf(m_tree, "dir/U.TXT"), stVictim.st_ino) << "put back";
        } else {
            EXPECT_EQ(ReadWhole(strListed), "new");
        }
        if (test.m_bNameTaken) {
            struct stat stLeft;
            ASSERT_EQ(lstat(strLeftAt.c_str(), &stLeft), 0) << strLeftAt;
            EXPECT_EQ(stLeft.st_ino, stVictim.st_ino) << "said where it is";
        } else {
            EXPECT_EQ(strLeftAt, "");
            std::vector<std::string> arrLeft;
            for (const fs::directory_entry& entry : fs::directory_iterator(m_tree.Path("dir")))
                arrLeft.push_back(entry.path().filename());
            EXPECT_EQ(arrLeft.size(), test.m_nResult == 0 ? 0u : 1u) << "nothing else stays";
        }
        DosSetRemoveStepHandler({});
        fs::remove_all(m_tree.Path("dir"));
    }
}

// Where the file system keeps no birth time (ext4 made with 128-byte inodes, as old ext2 and
// ext3 volumes are), the inode number comes back at once and the size and time can be copied:
// the inode's generation tells the new file from the listed one.
TEST_F(RemoveTest, OnADriveWithoutBirthTimesAFileMadeInTheListedOnesPlaceIsLeftAlone) {
    const std::string strImage = m_tree.Path("old.img");
    m_tree.MakeDir("mnt");
    if (RunCommand("PATH=$PATH:/usr/sbin:/sbin; truncate -s 8M " + Quoted(strImage) +
                   " && mkfs.ext4 -q -F -I 128 " + Quoted(strImage) + " 2>&1")
            .m_nExit != 0)
        GTEST_SKIP() << "needs mkfs.ext4 (e2fsprogs)";
    const std::string strMount = m_tree.Path("mnt");
    const std::optional<bool> bPassed = RunWithImageMounted(strImage, "ext4", strMount, [&] {
        DosSetDriveTable(("c=" + strMount).c_str());
        bool bAllPassed = true;
        const auto Check = [&bAllPassed](bool bTrue, const std::string& strWhat) {
            if (!bTrue)
                std::fprintf(stderr, "failed: %s\n", strWhat.c_str());
            bAllPassed = bAllPassed && bTrue;
        };
        struct statx stx;
        Check(statx(AT_FDCWD, strMount.c_str(), 0, STATX_BTIME, &stx) == 0 &&
                  (stx.stx_mask & STATX_BTIME) == 0,
              "the image keeps no birth times");
        for (const CReplacement& replacement : REPLACEMENTS) {
            const std::string strPath = strMount + "/a/X.TXT";
            fs::create_directories(strMount + "/a");
            WriteWhole(strPath, LISTED_TEXT);
            const CDosFileId idListed = FileIdOf("c:\\a\\X.TXT");
            Check(idListed.TellsFromCopy(), "the drive tells a file from a copy");
            Replace(strPath, replacement);
            Check(DosRemove("c:\\a\\x.txt", idListed) == -1 &&
                      ReadWhole(strPath) == replacement.m_pszNewText,
                  std::string("a replacement of ") + replacement.m_pszWhat + " is left alone");
            Check(DosRemove("c:\\a\\x.txt", FileIdOf("c:\\a\\X.TXT")) == 0,
                  "the file listed now is deleted");
        }
        return bAllPassed;
    });
    if (!bPassed.has_value())
        GTEST_SKIP() << "cannot loop-mount an image here (needs /dev/loop-control and "
                        "CAP_SYS_ADMIN in a mount namespace)";
    EXPECT_TRUE(*bPassed) << "see the failures above";
}

// sshfs over OpenSSH's sftp-server: the server gives no inode numbers and no birth times, and
// sshfs answers a status from a cache 20 s old. A replacement of another size made on the
// server after the search is seen and left alone; one with the same size and a copied time
// cannot be told from the listed file, and the identity says so, for the dialog to say.
TEST_F(RemoveTest, AServedFileReplacedOnTheServerIsLeftAloneOrSaidToPassForIt) {
    m_tree.MakeDir("served/a");
    m_tree.MakeDir("mount");
    const CServedTree served(m_tree.Path("served"), m_tree.Path("mount"));
    if (!served.WhyNot().empty())
        GTEST_SKIP() << served.WhyNot();
    DosSetDriveTable(("c=" + m_tree.Path("mount")).c_str());
    // The table holds the drive's root open: it lets go of the mount before the mount goes.
    struct CTableOff {
        ~CTableOff() { DosSetDriveTable(""); }
    } tableOff;
    const std::string strServed = m_tree.Path("served/a/X.TXT");
    for (const CReplacement& replacement : REPLACEMENTS) {
        SCOPED_TRACE(replacement.m_pszWhat);
        WriteWhole(strServed, LISTED_TEXT);
        const CDosFileId idListed = FileIdOf("c:\\a\\X.TXT");
        ASSERT_NE(idListed.m_nFingerprint, 0u);
        EXPECT_FALSE(idListed.TellsFromCopy());
        Replace(strServed, replacement);
        if (!replacement.m_bCopiesTime) {
            EXPECT_EQ(DosRemove("c:\\a\\x.txt", idListed), -1);
            EXPECT_EQ(ReadWhole(strServed), replacement.m_pszNewText);
        }
        EXPECT_EQ(DosRemove("c:\\a\\x.txt", FileIdOf("c:\\a\\X.TXT")), 0);
        EXPECT_FALSE(fs::exists(strServed));
        EXPECT_TRUE(fs::is_empty(m_tree.Path("served/a"))) << "nothing stays behind";
    }
}

} // namespace
