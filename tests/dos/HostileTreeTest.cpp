#include "dos/Find.h"

#include "DosTestTree.h"
#include "core/FileDescriptor.h"
#include "dos/DriveTable.h"
#include "dos/ShortName.h"

#include <fcntl.h>
#include <functional>
#include <map>
#include <sched.h>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Read-only and archive are left out because they do not restrict a search: MINE.TXT below is
// found with this mask although it carries both.
constexpr unsigned ALL_ATTRIBUTES = _A_HIDDEN | _A_SYSTEM | _A_SUBDIR;

// Every entry below strDir (a pattern's directory text, "c:\dir\"), walked depth first the
// way the search does: directories entered through their listed short names.
void Walk(const std::string& strDir, unsigned nAttrib, Names& arrPaths) {
    // One search block per level: the parent's search must stay usable while the recursion runs
    // its own.
    _find_t find;
    // A nonzero result of whatever kind ends the loop, so a directory that cannot be searched
    // looks like an empty one: its own path is listed and nothing below it.
    for (unsigned nResult = _dos_findfirst((strDir + "*.*").c_str(), nAttrib, &find); nResult == 0;
         nResult = _dos_findnext(&find)) {
        const std::string strName = find.name;
        // The dots are directories too; entering them would recurse without end.
        if (strName == "." || strName == "..")
            continue;
        arrPaths.push_back(strDir + strName);
        if (find.attrib & _A_SUBDIR)
            Walk(strDir + strName + "\\", nAttrib, arrPaths);
    }
}

// Runs fn in a child process and returns its exit status (-1 when it did not exit).
int RunInChild(const std::function<int()>& fn) {
    const pid_t pid = fork();
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be flushed twice.
    if (pid == 0)
        _exit(fn());
    int nStatus = 0;
    // A failed fork has to be caught before waitpid, since a pid of -1 there means any child.
    if (pid < 0 || waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus))
        return -1;
    return WEXITSTATUS(nStatus);
}

bool WriteFile(const char* pszPath, const std::string& strText) {
    const CFileDescriptor fd(open(pszPath, O_WRONLY | O_CLOEXEC));
    return fd &&
           write(fd.Get(), strText.data(), strText.size()) == static_cast<ssize_t>(strText.size());
}

// Root may make a mount namespace directly; other users only inside a user namespace of
// their own, mapped to their own ids.
bool EnterMountNamespace() {
    if (geteuid() == 0)
        return unshare(CLONE_NEWNS) == 0;
    // Both ids are read before unshare: in a new user namespace without a map they would read as
    // the overflow id.
    const std::string strUser = std::to_string(geteuid());
    const std::string strGroup = std::to_string(getegid());
    // The order matters: without privilege the kernel refuses gid_map until setgroups is denied. A
    // map line is inside id, outside id, count, so user 1000 writes "1000 1000 1".
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && WriteFile("/proc/self/setgroups", "deny") &&
           WriteFile("/proc/self/uid_map", strUser + " " + strUser + " 1") &&
           WriteFile("/proc/self/gid_map", strGroup + " " + strGroup + " 1");
}

bool IsValidUniqueListing(const std::vector<CListedEntry>& arrEntries) {
    std::set<std::string> setNames;
    for (const CListedEntry& entry : arrEntries) {
        // The dots are exempt from the 8.3 check but not from uniqueness: a second "." makes the
        // insert fail like other duplicates.
        const bool bDots = entry.m_strName == "." || entry.m_strName == "..";
        if ((!bDots && !CShortName::IsValid(entry.m_strName)) ||
            !setNames.insert(entry.m_strName).second)
            return false;
    }
    return true;
}

class HostileTreeTest : public CDosTreeTest {};

TEST_F(HostileTreeTest, OddNamesGetUniqueShortNamesThatLeadBackToThem) {
    // Positions matter: a file's size is its index plus one, and the sizes 7 and 9 are looked up
    // at the end. Inserting a name before "readme.txt" shifts them.
    const Names arrHosts = {"with\nnewline",
                            "back\\slash",
                            "star*",
                            "  spaces  ",
                            "\xff\xfe bytes",
                            "Case.txt",
                            "CASE.TXT",
                            "case.txt",
                            "readme.txt",
                            "a.b.c.d",
                            "Document one.txt",
                            "Document two.txt",
                            ".hidden name",
                            "question?",
                            "tab\there",
                            "x"};
    std::vector<std::string> arrAll = arrHosts;
    // Host names equal to the aliases others would get force further rounds.
    char szAlias[CShortName::MAX_LENGTH + 1];
    CShortName::MakeAlias("Document one.txt", 0, szAlias);
    arrAll.push_back(szAlias);
    CShortName::MakeAlias("case.txt", 0, szAlias);
    arrAll.push_back(szAlias);
    // Distinct sizes serve as identities, telling which host file a short name stands for without
    // knowing its alias.
    for (std::size_t i = 0; i < arrAll.size(); ++i)
        m_tree.MakeFile("odd/" + arrAll[i], static_cast<long long>(i) + 1);

    const std::vector<CListedEntry> arrListed = ListEntries("c:\\odd\\*.*", ALL_ATTRIBUTES);
    // 16 names and 2 aliases make 18 files; "." and ".." bring the listing to 20.
    ASSERT_EQ(arrListed.size(), arrAll.size() + 2);
    EXPECT_TRUE(IsValidUniqueListing(arrListed));
    std::set<DWORD> setSizes;
    for (const CListedEntry& entry : arrListed) {
        if (entry.m_nAttrib & _A_SUBDIR)
            continue;
        const std::vector<CListedEntry> arrFound =
            ListEntries("c:\\odd\\" + entry.m_strName, ALL_ATTRIBUTES);
        ASSERT_EQ(arrFound.size(), 1u) << entry.m_strName;
        // Equal sizes show that searching for the short name reaches the same host file that was
        // listed under it.
        EXPECT_EQ(arrFound[0].m_lSize, entry.m_lSize) << entry.m_strName;
        setSizes.insert(entry.m_lSize);
    }
    // 18 different sizes mean that no file was hidden behind another one's name.
    EXPECT_EQ(setSizes.size(), arrAll.size());
    // The first in byte order keeps the plain form.
    std::map<DWORD, std::string> mapBySize;
    for (const CListedEntry& entry : arrListed)
        mapBySize[entry.m_lSize] = entry.m_strName;
    // Upper case sorts before lower case in bytes, so of the three spellings "CASE.TXT" (index 6,
    // size 7) comes first. "readme.txt" (index 8, size 9) has no rival.
    EXPECT_EQ(mapBySize[7], "CASE.TXT");
    EXPECT_EQ(mapBySize[9], "README.TXT");
}

TEST_F(HostileTreeTest, SameLongNameHasTheSameAliasInEveryDirectory) {
    m_tree.MakeFile("one/My Long Name.txt");
    m_tree.MakeFile("two/My Long Name.txt");
    m_tree.MakeFile("three/MY LONG NAME.TXT");
    m_tree.MakeFile("three/zz");
    // Spelled out, so that a change in how aliases are made fails here even if the three
    // directories still agree.
    const Names arrExpected = {"~29345TL.TXT"};
    // Attribute 0 leaves directories out, the dots included, so only the file remains.
    EXPECT_EQ(ListNames("c:\\one\\*.*", 0), arrExpected);
    EXPECT_EQ(ListNames("c:\\two\\*.*", 0), arrExpected);
    // The third spelling differs only in case and must give the same alias. The pattern keeps "zz"
    // out.
    EXPECT_EQ(ListNames("c:\\three\\*.txt", 0), arrExpected);
}

// Two names whose first aliases agree: the one met first keeps it wherever it is, the other
// gets another alias, and keeps that one too.
TEST_F(HostileTreeTest, DifferentLongNamesNeverShareAnAlias) {
    m_tree.MakeFile("one/ab-photo-086901-left.jpg");
    m_tree.MakeFile("two/ab-photo-157688-left.jpg");
    m_tree.MakeFile("three/AB-PHOTO-086901-LEFT.JPG");
    const Names arrFirst = {"~6F8DLKP.JPG"};
    // This listing has to come before the one of "two": the name met first takes the alias.
    EXPECT_EQ(ListNames("c:\\one\\*.*", 0), arrFirst);
    const Names arrOther = ListNames("c:\\two\\*.*", 0);
    // Without this, an empty listing would pass the inequality that follows.
    ASSERT_EQ(arrOther.size(), 1u);
    EXPECT_NE(arrOther, arrFirst) << "a false twin";
    EXPECT_EQ(ListNames("c:\\three\\*.*", 0), arrFirst);
    EXPECT_EQ(ListNames("c:\\two\\*.*", 0), arrOther) << "the same alias on every listing";
}

TEST_F(HostileTreeTest, HundredThousandEntriesInOneDirectory) {
    constexpr int ENTRIES = 100000;
    m_tree.MakeDir("big");
    const CFileDescriptor fdDir(open(m_tree.Path("big").c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_TRUE(fdDir);
    for (int i = 0; i < ENTRIES; ++i) {
        const std::string strName = "file " + std::to_string(i) + ".txt";
        ASSERT_TRUE(CFileDescriptor(
            openat(fdDir.Get(), strName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)));
    }
    const std::vector<CListedEntry> arrListed = ListEntries("c:\\big\\*.*", 0);
    ASSERT_EQ(arrListed.size(), static_cast<std::size_t>(ENTRIES));
    EXPECT_TRUE(IsValidUniqueListing(arrListed));
    // Each look-up reads the whole directory again, as find first does.
    for (std::size_t i = 0; i < arrListed.size(); i += ENTRIES / 3)
        EXPECT_EQ(ListNames("c:\\big\\" + arrListed[i].m_strName, 0),
                  Names{arrListed[i].m_strName});
}

TEST_F(HostileTreeTest, NestingWorksToTheBoundAndFailsBeyondIt) {
    constexpr int BOUND = 512;
    std::string strRelative = "d";
    std::string strPattern = "c:\\d\\";
    // Starts at 1 because both strings already hold the first "d"; 511 rounds make 512 levels.
    for (int nDepth = 1; nDepth < BOUND; ++nDepth) {
        strRelative += "/d";
        strPattern += "d\\";
    }
    // BOUND directories hold deep.txt and one directory more, which holds deeper.txt.
    m_tree.MakeFile(strRelative + "/deep.txt");
    m_tree.MakeFile(strRelative + "/d/deeper.txt");
    EXPECT_EQ(ListNames(strPattern + "*.*", 0), (Names{"DEEP.TXT"}));
    _find_t find;
    // The 513th directory fails as a path that is not found, not as an empty directory.
    EXPECT_EQ(_dos_findfirst((strPattern + "d\\*.*").c_str(), 0, &find), DOS_ERROR_PATH_NOT_FOUND);
    // Every level holds its listing open while the next is read, as the search does.
    Names arrPaths;
    Walk("c:\\", _A_SUBDIR, arrPaths);
    // All BOUND + 1 directories and deep.txt, but not what lies in the deepest one.
    ASSERT_EQ(arrPaths.size(), static_cast<std::size_t>(BOUND) + 2);
    // "D" sorts before "DEEP.TXT", so the directory that cannot be entered comes next to last and
    // the file ends the walk.
    EXPECT_TRUE(arrPaths.back().ends_with("\\DEEP.TXT")) << arrPaths.back();
}

TEST_F(HostileTreeTest, LinksFifosSocketsAndDevicesAreSystemEntriesNeverFollowed) {
    m_tree.MakeFile("dir/file", 5);
    MakeLink(m_tree, "/", "rootlink");
    MakeLink(m_tree, "loop2", "loop1");
    MakeLink(m_tree, "loop1", "loop2");
    MakeLink(m_tree, ".", "self");
    MakeLink(m_tree, "dir", "dirlink");
    MakeLink(m_tree, "dir/file", "filelink");
    ASSERT_EQ(mkfifo(m_tree.Path("fifo").c_str(), 0644), 0);
    const CFileDescriptor fdSocket(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string strSocket = m_tree.Path("sock");
    ASSERT_LT(strSocket.size(), sizeof address.sun_path);
    strSocket.copy(address.sun_path, strSocket.size());
    ASSERT_EQ(bind(fdSocket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const bool bDevice = mknod(m_tree.Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;

    Names arrWalked;
    Walk("c:\\", _A_SUBDIR, arrWalked);
    EXPECT_EQ(arrWalked, (Names{"c:\\DIR", "c:\\DIR\\FILE"}));

    std::map<std::string, CListedEntry> mapRoot;
    for (const CListedEntry& entry : ListEntries("c:\\*.*", ALL_ATTRIBUTES))
        mapRoot[entry.m_strName] = entry;
    Names arrNonFiles = {"ROOTLINK", "LOOP1",    "LOOP2", "SELF",
                         "DIRLINK",  "FILELINK", "FIFO",  "SOCK"};
    if (bDevice)
        arrNonFiles.push_back("NULL");
    for (const std::string& strName : arrNonFiles) {
        ASSERT_EQ(mapRoot.count(strName), 1u) << strName;
        EXPECT_EQ(mapRoot[strName].m_nAttrib, _A_SYSTEM) << strName;
        EXPECT_EQ(mapRoot[strName].m_lSize, 0u) << strName;
        _find_t find;
        EXPECT_EQ(_dos_findfirst(("c:\\" + strName + "\\*.*").c_str(), ALL_ATTRIBUTES, &find),
                  DOS_ERROR_PATH_NOT_FOUND)
            << strName;
    }
    EXPECT_EQ(ListNames("c:\\fifo", ALL_ATTRIBUTES), (Names{"FIFO"}));
    EXPECT_EQ(ListNames("c:\\fifo", _A_SUBDIR), Names{});
    if (!bDevice)
        GTEST_SKIP() << "no device node could be made here (needs CAP_MKNOD); the rest passed";
}

TEST_F(HostileTreeTest, UnreadableAndUnsearchableDirectoriesAsAnUnprivilegedUser) {
    m_tree.MakeFile("locked/secret");
    m_tree.MakeFile("noexec/inside");
    m_tree.MakeFile("mine.txt");
    ASSERT_EQ(chmod(m_tree.Path("locked").c_str(), 0), 0);
    // Read without search permission: the names can be listed, but the status of what they name
    // cannot be read.
    ASSERT_EQ(chmod(m_tree.Path("noexec").c_str(), 0444), 0);
    // Mode bits do not hold root back, so the checks only mean something after switching to
    // another user.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to switch to the user nobody";
    const std::optional<bool> bPassed = RunUnprivileged([] {
        // A name missing from the listing reads as 0 here, which matches none of the expected
        // attributes.
        std::map<std::string, unsigned> mapRoot;
        for (const CListedEntry& entry : ListEntries("c:\\*.*", ALL_ATTRIBUTES))
            mapRoot[entry.m_strName] = entry.m_nAttrib;
        // Owned by root: the user may not write any of them, and still walks the directories.
        const bool bAttributes = mapRoot["LOCKED"] == (_A_SUBDIR | _A_RDONLY) &&
                                 mapRoot["NOEXEC"] == (_A_SUBDIR | _A_RDONLY) &&
                                 mapRoot["MINE.TXT"] == (_A_ARCH | _A_RDONLY);
        _find_t find;
        const bool bLocked =
            _dos_findfirst("c:\\locked\\*.*", ALL_ATTRIBUTES, &find) == DOS_ERROR_PATH_NOT_FOUND;
        // The names can be read but not examined: only the dots remain.
        const bool bNoExec = ListNames("c:\\noexec\\*.*", ALL_ATTRIBUTES) == Names{".", ".."};
        Names arrWalked;
        Walk("c:\\", _A_SUBDIR, arrWalked);
        // Both closed directories are still listed themselves, with nothing below them.
        const bool bWalk = arrWalked == Names{"c:\\LOCKED", "c:\\MINE.TXT", "c:\\NOEXEC"};
        return bAttributes && bLocked && bNoExec && bWalk;
    });
    // No value means the switch failed; false means that one of the four checks did.
    ASSERT_TRUE(bPassed.has_value()) << "could not switch to the user nobody";
    EXPECT_TRUE(*bPassed);
}

TEST_F(HostileTreeTest, MountPointInsideTheDriveIsNotEntered) {
    m_tree.MakeFile("outer/file");
    m_tree.MakeDir("mnt");
    const std::string strMountPoint = m_tree.Path("mnt");
    const std::string strRoot = m_tree.Root();
    constexpr int SKIPPED = 77;
    const int nResult = RunInChild([&strMountPoint, &strRoot] {
        if (!EnterMountNamespace() ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", strMountPoint.c_str(), "tmpfs", 0, "size=1m") != 0)
            return SKIPPED;
        if (!CFileDescriptor(
                open((strMountPoint + "/inner.txt").c_str(), O_WRONLY | O_CREAT, 0644)))
            return 2;
        // The table holds its root open: read it again inside this mount namespace.
        DosSetDriveTable(("c=" + strRoot).c_str());
        Names arrWalked;
        Walk("c:\\", _A_SUBDIR, arrWalked);
        if (arrWalked != Names{"c:\\OUTER", "c:\\OUTER\\FILE"})
            return 3;
        if (ListEntries("c:\\mnt", ALL_ATTRIBUTES).at(0).m_nAttrib != (_A_SUBDIR | _A_SYSTEM))
            return 4;
        _find_t find;
        return _dos_findfirst("c:\\mnt\\*.*", ALL_ATTRIBUTES, &find) == DOS_ERROR_PATH_NOT_FOUND
                   ? 0
                   : 5;
    });
    if (nResult == SKIPPED)
        GTEST_SKIP() << "cannot make a mount namespace here (needs CAP_SYS_ADMIN)";
    EXPECT_EQ(nResult, 0);
}

} // namespace
