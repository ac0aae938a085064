#include "dos/DriveTable.h"

#include "DriveRoot.h"
#include "dos/Find.h"
#include "dos/MountTable.h"
#include "support/ServedTree.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <vector>

namespace {

// "c=/root|label" for every mapped letter, in letter order.
std::string Describe() {
    std::string strOut;
    const DWORD nDrives = DosGetLogicalDrives();
    for (char chDrive = 'a'; chDrive <= 'z'; ++chDrive) {
        std::string strRoot;
        std::string strLabel;
        const bool bMapped = DosGetDriveRoot(chDrive, strRoot);
        // The bit mask and the root lookup must agree on every letter, so each call to Describe
        // also checks them against each other.
        EXPECT_EQ(bMapped, ((nDrives >> (chDrive - 'a')) & 1) != 0) << chDrive;
        if (!bMapped)
            continue;
        strOut += std::string(strOut.empty() ? "" : ";") + chDrive + "=" + strRoot;
        if (DosGetVolumeLabel(chDrive, strLabel))
            strOut += "|" + strLabel;
    }
    return strOut;
}

// Writes the same form as the overload above, but from a list of mappings, so AssignDrives can be
// checked without touching the process's drive table.
std::string Describe(const std::vector<CDriveMapping>& arrDrives) {
    std::string strOut;
    for (const CDriveMapping& drive : arrDrives) {
        strOut += std::string(strOut.empty() ? "" : ";") + drive.m_chDrive + "=" + drive.m_strRoot;
        if (!drive.m_strLabel.empty())
            strOut += "|" + drive.m_strLabel;
    }
    return strOut;
}

// A row's text with every '@' replaced by strRoot.
std::string Expand(std::string str, const std::string& strRoot) {
    for (std::size_t nAt; (nAt = str.find('@')) != std::string::npos;)
        str.replace(nAt, 1, strRoot);
    return str;
}

class DriveTableTest : public ::testing::Test {
protected:
    // The trees are locals of the tests and are gone by now. Unsetting the variable before the
    // reload keeps the next reading from picking up a table that names them.
    void TearDown() override {
        unsetenv("TWINSCAN_DRIVES");
        DosReloadDriveTable();
    }
};

// Paths in the rows are relative to a tree that holds each of them as a directory: a root
// that cannot be opened is ignored.
TEST_F(DriveTableTest, ParsesEntriesAndIgnoresBadOnes) {
    CTempTree tree;
    for (const char* pszDir : {"srv/data", "mnt/usb", "x", "z", "ok", "a", "b", "a b/c d"})
        tree.MakeDir(pszDir);
    const std::string& R = tree.Root();
    const std::vector<std::pair<std::string, std::string>> arrRows = {
        {"c=@/srv/data;d=@/mnt/usb|BACKUP_2024", "c=@/srv/data;d=@/mnt/usb|BACKUP_2024"},
        {"C=@/x;Z=@/z", "c=@/x;z=@/z"},
        {"c=relative;1=@/x;=@/y;dd=@/z;e/x;f=;g=@/ok", "g=@/ok"},
        {"c=@/a;c=@/b|B", "c=@/b|B"},
        {"c=@/a|", "c=@/a"},
        {"c=@/a b/c d|My Label;;", "c=@/a b/c d|My Label"},
        {"c=@/missing;d=@/a", "d=@/a"},
        {"", ""},
    };
    for (const auto& [strTable, strExpected] : arrRows) {
        testing::internal::CaptureStderr();
        DosSetDriveTable(Expand(strTable, R).c_str());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(Describe(), Expand(strExpected, R)) << strTable;
    }
    std::string strRoot;
    EXPECT_FALSE(DosGetDriveRoot('1', strRoot));
    EXPECT_EQ(DosGetLogicalDrives(), 0u);
}

TEST_F(DriveTableTest, EveryIgnoredEntryIsSaidOnceOnStandardError) {
    CTempTree tree;
    setenv("TWINSCAN_DRIVES",
           ("c=relative;x;d=" + tree.Path("missing") + ";e=" + tree.Root()).c_str(), 1);
    // The reload comes before the capture, yet the messages are expected inside it: the variable
    // is read at the first query after a reload. The second query must add nothing to them.
    DosReloadDriveTable();
    testing::internal::CaptureStderr();
    DosGetLogicalDrives();
    DosGetLogicalDrives();
    const std::string strErrors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(
        strErrors,
        "dos_tests: TWINSCAN_DRIVES entry \"c=relative\" ignored: the host path is not absolute\n"
        "dos_tests: TWINSCAN_DRIVES entry \"x\" ignored: not a drive letter, '=' and a host path\n"
        "dos_tests: TWINSCAN_DRIVES entry \"d=" +
            tree.Path("missing") + "\" ignored: No such file or directory\n");
    EXPECT_EQ(Describe(), "e=" + tree.Root());
}

// Each row: a table, the drives it gives and what standard error says (paths under the tree
// at '@').
TEST_F(DriveTableTest, ALetterGivenTwiceIsSaidOnceWithTheEntryUsed) {
    CTempTree tree;
    for (const char* pszDir : {"x/sub", "y"})
        tree.MakeDir(pszDir);
    const std::string strSaid = "dos_tests: drive table gives drive ";
    const std::vector<std::array<std::string, 3>> arrRows = {
        {"c=@/x;c=@/x/sub", "c=@/x/sub", strSaid + "c more than once: entry \"c=@/x/sub\" used\n"},
        {"c=@/x;C=@/y|Y;d=@/x;c=@/x|X", "c=@/x|X;d=@/x",
         strSaid + "c more than once: entry \"c=@/x|X\" used\n"},
        {"d=@/x;c=@/y;d=@/y;c=@/x", "c=@/x;d=@/y",
         strSaid + "c more than once: entry \"c=@/x\" used\n" + strSaid +
             "d more than once: entry \"d=@/y\" used\n"},
        // The entry used is the last even when its directory is missing: the letter is then
        // not mapped, and that is said too.
        {"c=@/x;c=@/missing", "",
         strSaid + "c more than once: entry \"c=@/missing\" used\n" +
             "dos_tests: drive table entry \"c=@/missing\" ignored: No such file or directory\n"},
        {"c=@/missing;c=@/x", "c=@/x", strSaid + "c more than once: entry \"c=@/x\" used\n"},
    };
    for (const auto& [strTable, strDrives, strErrors] : arrRows) {
        testing::internal::CaptureStderr();
        DosSetDriveTable(Expand(strTable, tree.Root()).c_str());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), Expand(strErrors, tree.Root()))
            << strTable;
        EXPECT_EQ(Describe(), Expand(strDrives, tree.Root())) << strTable;
    }
}

// Dots are removed first and the rest is then cut to eleven characters. The row of thirteen
// letters shows the order: cutting "a.b.c.d.e.f.g" and so on first would leave only abcdef, not
// abcdefghijk. A label of dots alone becomes empty and counts as no label.
TEST_F(DriveTableTest, LabelsTakeTheDosForm) {
    CTempTree tree;
    const std::vector<std::pair<std::string, std::string>> arrRows = {
        {"v1.2-backup", "v12-backup"},
        {"BACKUP_2024", "BACKUP_2024"},
        {"TWELVE_CHARS", "TWELVE_CHAR"},
        {"a.b.c.d.e.f.g.h.i.j.k.l.m", "abcdefghijk"},
        {"...", ""}};
    for (const auto& [strHost, strDos] : arrRows) {
        DosSetDriveTable(("c=" + tree.Root() + "|" + strHost).c_str());
        std::string strLabel;
        EXPECT_EQ(DosGetVolumeLabel('c', strLabel) != FALSE, !strDos.empty()) << strHost;
        EXPECT_EQ(strLabel, strDos) << strHost;
    }
}

// A network drive whose server answers nothing when the table is read: the table is read all
// the same, the drive is listed with its label, and it can be searched once its root has come.
TEST_F(DriveTableTest, AServedDriveWhoseServerIsStoppedIsListedAndItsRootComesLater) {
    CTempTree tree;
    tree.MakeFile("served/A.TXT");
    tree.MakeDir("mount");
    const CServedTree served(tree.Path("served"), tree.Path("mount"));
    if (!served.WhyNot().empty())
        GTEST_SKIP() << served.WhyNot();
    served.Signal("STOP");
    DosSetDriveTable(("c=" + tree.Root() + ";d=" + tree.Path("mount") + "|SHARE").c_str());
    _find_t find;
    EXPECT_EQ(_dos_findfirst("d:\\*.*", _A_VOLID, &find), 0u);
    EXPECT_STREQ(find.name, "SHARE");
    EXPECT_EQ(DosGetLogicalDrives(), (1u << 2) | (1u << 3));
    EXPECT_LT(DosDriveRootFd('d'), 0) << "the root waits for the server";
    EXPECT_GE(DosDriveRootFd('c'), 0);
    served.Signal("CONT");
    // A bound for a server that never answers, not a time the test depends on.
    const auto tGiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (DosDriveRootFd('d') < 0 && std::chrono::steady_clock::now() < tGiveUp)
        std::this_thread::yield();
    EXPECT_GE(DosDriveRootFd('d'), 0);
    EXPECT_TRUE(DosDriveIsServed('d'));
    EXPECT_FALSE(DosDriveIsServed('c'));
    DosSetDriveTable("");
}

TEST_F(DriveTableTest, LogicalDrivesHaveOneBitPerLetter) {
    CTempTree tree;
    DosSetDriveTable(("a=" + tree.Root() + ";c=" + tree.Root() + ";z=" + tree.Root()).c_str());
    // Letter a is bit 0, so c is bit 2 and z is bit 25. One directory may serve several letters.
    EXPECT_EQ(DosGetLogicalDrives(), (1u << 0) | (1u << 2) | (1u << 25));
}

// While the variable is set, e is the only drive and even c is absent. Once it is unset and the
// table reloaded, the mounts supply the drives and c is the host's root.
TEST_F(DriveTableTest, EnvironmentIsTheWholeTableOtherwiseTheMountsGiveIt) {
    CTempTree tree;
    setenv("TWINSCAN_DRIVES", ("e=" + tree.Root() + "|ENV").c_str(), 1);
    DosReloadDriveTable();
    EXPECT_EQ(Describe(), "e=" + tree.Root() + "|ENV");

    unsetenv("TWINSCAN_DRIVES");
    DosReloadDriveTable();
    std::string strRoot;
    ASSERT_TRUE(DosGetDriveRoot('c', strRoot));
    EXPECT_EQ(strRoot, "/");
}

// Setting even an empty table must lift the soft limit up to the hard one.
TEST_F(DriveTableTest, ReadingATableRaisesTheOpenFileLimit) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max < 128)
        GTEST_SKIP() << "the hard limit is too low to lower the soft one";
    // The hard limit is passed back unchanged, because a process without privileges could not
    // raise it again.
    const rlimit low{64, limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    DosSetDriveTable("");
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    EXPECT_EQ(limit.rlim_cur, limit.rlim_max);
}

// Of the seventeen lines fifteen parse; the plain sentence and the last line, which has no " - "
// part, are dropped. Five then get letters. Pseudo file systems, tmpfs and the squashfs image get
// none, nor does /srv/bind, whose root field is a subdirectory. /mnt/again repeats device 8:1,
// already given to /boot, and /mnt/over is covered by a later tmpfs.
TEST(MountTableTest, RealFileSystemsGetLettersInMountPointOrder) {
    const std::string strMountInfo = "22 28 0:30 / / rw,relatime - overlay overlay rw,lowerdir=/l\n"
                                     "23 22 0:21 / /proc rw,relatime - proc proc rw\n"
                                     "24 22 0:22 / /sys rw - sysfs sysfs rw\n"
                                     "25 22 0:23 / /tmp rw shared:5 - tmpfs tmpfs rw\n"
                                     "26 22 8:1 / /boot rw,relatime shared:7 - ext4 /dev/sda1 rw\n"
                                     "27 22 8:17 / /mnt/usb\\040stick rw - vfat /dev/sdb1 rw\n"
                                     "28 22 0:40 / /net/home rw - nfs4 server:/home rw\n"
                                     "29 22 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro\n"
                                     "30 22 8:2 /var/lib/x /srv/bind rw - ext4 /dev/sda2 rw\n"
                                     "31 22 8:1 / /mnt/again rw - ext4 /dev/sda1 rw\n"
                                     "32 22 8:33 / /mnt/over rw - ext4 /dev/sdc1 rw\n"
                                     "33 32 0:41 / /mnt/over rw - tmpfs tmpfs rw\n"
                                     "34 22 0:42 / /dev/pts rw - devpts devpts rw\n"
                                     "35 22 0:43 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
                                     "36 22 0:44 / /remote rw - fuse.sshfs me@host:/ rw\n"
                                     "not a mountinfo line\n"
                                     "37 22 8:49 / /short rw\n";
    const std::vector<CMountEntry> arrMounts = CMountTable::Parse(strMountInfo);
    ASSERT_EQ(arrMounts.size(), 15u);
    // Mountinfo writes a space in a path as the octal escape \040, which parsing must undo.
    EXPECT_EQ(arrMounts[5].m_strMountPoint, "/mnt/usb stick");
    EXPECT_EQ(arrMounts[4].m_nDevice, makedev(8, 1));
    EXPECT_EQ(arrMounts[6].m_strType, "nfs4");
    EXPECT_EQ(arrMounts[6].m_strSource, "server:/home");

    // Labels are joined to mounts by device number, so 8:17 gives BACKUP_2024 to the USB stick.
    // Mounts without an entry here stay unlabelled.
    const std::map<dev_t, std::string> mapLabels = {{makedev(8, 1), "BOOT"},
                                                    {makedev(8, 17), "BACKUP_2024"}};
    EXPECT_EQ(Describe(CMountTable::AssignDrives(arrMounts, mapLabels)),
              "c=/;d=/boot|BOOT;e=/mnt/usb stick|BACKUP_2024;f=/net/home;g=/remote");
}

TEST(MountTableTest, RootIsDriveCEvenWithoutMounts) {
    EXPECT_EQ(Describe(CMountTable::AssignDrives({}, {})), "c=/");
}

TEST(MountTableTest, LabelsComeFromLinksToBlockDevices) {
    CTempTree tree;
    const std::string strDevice = tree.Path("sdb1");
    if (mknod(strDevice.c_str(), S_IFBLK | 0600, makedev(8, 17)) != 0)
        GTEST_SKIP() << "cannot make a block device node here (needs CAP_MKNOD)";
    tree.MakeDir("by-label");
    // The link target is relative to by-label, so it leads to the node made above. The link's name
    // is the label, with its space written as the hexadecimal escape \x20.
    ASSERT_EQ(symlink("../sdb1", tree.Path("by-label/MY\\x20DISK").c_str()), 0);
    // A dangling link and an ordinary file must both be passed over without spoiling the one good
    // label.
    ASSERT_EQ(symlink("../missing", tree.Path("by-label/GONE").c_str()), 0);
    tree.MakeFile("by-label/PLAIN");
    const std::map<dev_t, std::string> mapLabels =
        CMountTable::ReadLabels(tree.Path("by-label").c_str());
    EXPECT_EQ(mapLabels, (std::map<dev_t, std::string>{{makedev(8, 17), "MY DISK"}}));
    EXPECT_TRUE(CMountTable::ReadLabels(tree.Path("nowhere").c_str()).empty());
}

} // namespace
