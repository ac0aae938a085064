/*
 * Drives DosRemove with a DOS path and a file identity taken from an earlier listing, then looks
 * at the host tree to see what is gone. Most tests build files in m_tree, take identities through
 * FileIdOf or ListEntries, often change the tree behind the layer's back, and only then delete.
 * The call gives 0 when the path still leads to the file with that identity and -1 when it
 * refuses. Identities have to be taken before the tree changes, as they stand for what the user
 * saw in the list.
 */
#include "dos/Remove.h"

#include "DosTestTree.h"
#include "dos/DriveTable.h"
#include "dos/Find.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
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

class RemoveTest : public CDosTreeTest {};

TEST_F(RemoveTest, DeletesExactlyTheFileItsPathNames) {
    // Two host names that differ only in case cannot both be CASE.TXT in a listing. The sizes 1, 2
    // and 3 tell the files apart where the listed names cannot.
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
    // Case.txt sorts before case.txt, since 'C' is 0x43 and 'c' is 0x63, so the upper twin has the
    // plain name and the lower one is listed under an alias.
    ASSERT_NE(strAliasOfLower, "CASE.TXT");
    const CDosFileId idUpper = FileIdOf("c:\\dir\\CASE.TXT");
    EXPECT_EQ(DosRemove(("C:\\DIR\\" + strAliasOfLower).c_str(), idLower), 0);
    EXPECT_FALSE(Exists(m_tree, "dir/case.txt"));
    EXPECT_TRUE(Exists(m_tree, "dir/Case.txt"));
    // With its twin gone, the plain name still leads to Case.txt, and the spelling of the path,
    // here the deleted twin's, does not matter.
    EXPECT_EQ(DosRemove("c:\\dir\\case.txt", idUpper), 0);
    EXPECT_FALSE(Exists(m_tree, "dir/Case.txt"));
    EXPECT_TRUE(Exists(m_tree, "dir/other.txt"));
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

TEST_F(RemoveTest, NothingIsDeletedThroughAMountPoint) {
    CTempTree other;
    other.MakeFile("FILE.TXT", 1);
    m_tree.MakeFile("c/ROOT.TXT", 1);
    m_tree.MakeDir("c/sub");
    m_tree.MakeDir("c/self");
    // Each pair is a source and the directory it is mounted on. The result is empty where mounting
    // is not possible, and otherwise the one bool into which the lambda folds its checks.
    const std::optional<bool> bPassed = RunWithBindMounts(
        {{other.Root(), m_tree.Path("c/sub")}, {m_tree.Path("c"), m_tree.Path("c/self")}}, [&] {
            // Drive d reaches the directory mounted on c:\sub without crossing the mount, which
            // gives a real identity for FILE.TXT. The refusal below then cannot come from a wrong
            // identity.
            DosSetDriveTable(("c=" + m_tree.Path("c") + ";d=" + other.Root()).c_str());
            const CDosFileId idFile = FileIdOf("d:\\FILE.TXT");
            const CDosFileId idRoot = FileIdOf("c:\\ROOT.TXT");
            unsigned nSystem = 0;
            // Both mount points are listed with the system attribute, and only when the search
            // asks for it: with _A_SUBDIR alone, ROOT.TXT is all that remains. The directory c
            // mounted on its own subdirectory self has the same device number on both sides, so
            // comparing devices would not reveal that mount.
            for (const CListedEntry& entry : ListEntries("c:\\*.*", _A_SUBDIR | _A_SYSTEM))
                nSystem += (entry.m_nAttrib & _A_SYSTEM) != 0 ? 1 : 0;
            _find_t find;
            return nSystem == 2 &&
                   ListNames("c:\\*.*", _A_SUBDIR) == std::vector<std::string>{"ROOT.TXT"} &&
                   _dos_findfirst("c:\\sub\\*.*", _A_SUBDIR, &find) == DOS_ERROR_PATH_NOT_FOUND &&
                   _dos_findfirst("c:\\self\\*.*", _A_SUBDIR, &find) == DOS_ERROR_PATH_NOT_FOUND &&
                   idFile.m_wVolume != 0 && DosRemove("c:\\sub\\file.txt", idFile) == -1 &&
                   DosRemove("c:\\self\\root.txt", idRoot) == -1 && Exists(other, "FILE.TXT") &&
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
    // One valid identity serves for the whole list of paths. Several of them, such as the links,
    // the wildcards and the path with "..", would reach this very file if they were followed, so
    // the refusal has to come from the form of the path.
    const CDosFileId idFile = FileIdOf("c:\\dir\\FILE");
    ASSERT_NE(idFile.m_wVolume, 0);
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
    // A default identity has volume 0, which stands for no file, so even a correct path deletes
    // nothing.
    EXPECT_EQ(DosRemove("c:\\dir\\file", CDosFileId{}), -1) << "no identity, no file";
    for (const char* pszLeft : {"dir/file", "empty", "filelink", "dirlink", "rootlink", "fifo"})
        EXPECT_TRUE(Exists(m_tree, pszLeft)) << pszLeft;
    // rootlink leads out of the tree to the host's real root, so the file behind it is checked
    // there.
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

} // namespace
