// The Debian packages as a user's apt gets them: what each holds, its copyright and
// dependencies, the hardening of both programs, and both programs run from the unpacked
// packages. The packages are those
// `make deb` leaves in the directory TWINSCAN_DEBS names (make check-deb runs these tests so);
// without it the tests are skipped, as building the packages is not part of every test run.
#include "SourceText.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const PACKAGES[] = {"twinscan", "twinscan-cli"};

class PackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* pszDebs = std::getenv("TWINSCAN_DEBS");
        if (!pszDebs || !*pszDebs)
            GTEST_SKIP() << "no packages: make check-deb builds them and runs these tests";
        for (const char* pszPackage : PACKAGES) {
            const std::string strPrefix =
                std::string(pszPackage) + "_" + TWINSCAN_PROJECT_VERSION + "_";
            for (const auto& entry : fs::directory_iterator(pszDebs)) {
                const std::string strName = entry.path().filename().string();
                if (strName.starts_with(strPrefix) && strName.ends_with(".deb"))
                    m_mapDebs[pszPackage] = entry.path().string();
            }
            ASSERT_TRUE(m_mapDebs.count(pszPackage))
                << "no " << strPrefix << "*.deb in " << pszDebs;
            const CCommandRun unpack =
                RunShell("dpkg-deb -x " + Quoted(m_mapDebs[pszPackage]) + " " + Quoted(Root()));
            ASSERT_EQ(unpack.m_nExit, 0) << unpack.m_strOut;
        }
    }
    // Both packages unpacked into one tree, as installing both would lay them out.
    std::string Root() const { return m_tree.Path("root"); }
    std::string Unpacked(const std::string& strPath) const { return Root() + "/" + strPath; }
    std::string Field(const char* pszPackage, const char* pszField) {
        return RunCommand("dpkg-deb -f " + Quoted(m_mapDebs[pszPackage]) + " " + pszField).m_strOut;
    }
    // Each path the package holds, without the leading "./" and a directory's closing "/",
    // and for a link its target after " -> ".
    std::vector<std::string> Contents(const char* pszPackage) {
        const CCommandRun list = RunCommand("dpkg-deb -c " + Quoted(m_mapDebs[pszPackage]) +
                                            " | sed -e 's|^[^.]*\\./||' -e 's|/$||'");
        std::vector<std::string> arrPaths;
        for (const std::string& strLine : Lines(list.m_strOut)) {
            if (!strLine.empty())
                arrPaths.push_back(strLine);
        }
        return arrPaths;
    }

    CTempTree m_tree;
    std::map<std::string, std::string> m_mapDebs;
};

TEST_F(PackageTest, EachPackageHoldsItsFilesAndNoneOfTheOthers) {
    const std::vector<std::string> arrCli = {
        "usr/bin/twinscan-cli",
        "usr/share/doc/twinscan-cli/changelog.gz",
        "usr/share/doc/twinscan-cli/copyright",
        "usr/share/lintian/overrides/twinscan-cli",
        "usr/share/man/man1/twinscan-cli.1.gz",
    };
    std::vector<std::string> arrWindow = {
        "usr/bin/twinscan -> ../lib/twinscan/twinscan",
        "usr/lib/twinscan/twinscan",
        "usr/lib/twinscan/twinscan.HLP",
        "usr/lib/twinscan/twinscan.qch",
        "usr/share/applications/org.twinscan.Twinscan.desktop",
        "usr/share/doc/twinscan/changelog.gz",
        "usr/share/doc/twinscan/copyright",
        "usr/share/lintian/overrides/twinscan",
        "usr/share/man/man1/twinscan.1.gz",
        "usr/share/metainfo/org.twinscan.Twinscan.metainfo.xml",
    };
    for (const char* pszSize : {"32x32", "64x64", "128x128", "256x256"})
        arrWindow.push_back(std::string("usr/share/icons/hicolor/") + pszSize +
                            "/apps/twinscan.png");
    const struct {
        const char* m_pszPackage;
        const std::vector<std::string>& m_arrFiles;
    } arrPackages[] = {{"twinscan-cli", arrCli}, {"twinscan", arrWindow}};
    for (const auto& package : arrPackages) {
        const std::vector<std::string> arrHeld = Contents(package.m_pszPackage);
        std::vector<std::string> arrFiles;
        for (const std::string& strPath : arrHeld) {
            // The directories on the way, and nothing else, are not named in the list.
            const bool bOnTheWay = std::any_of(
                package.m_arrFiles.begin(), package.m_arrFiles.end(),
                [&](const std::string& strFile) { return strFile.starts_with(strPath + "/"); });
            if (!bOnTheWay)
                arrFiles.push_back(strPath);
        }
        std::vector<std::string> arrWanted = package.m_arrFiles;
        std::sort(arrWanted.begin(), arrWanted.end());
        std::sort(arrFiles.begin(), arrFiles.end());
        EXPECT_EQ(arrFiles, arrWanted) << package.m_pszPackage;
    }
}

// The machine-readable copyright file, with the licence of the tree's LICENSE, in both.
TEST_F(PackageTest, CopyrightIsMachineReadableWithTheLicenceOfTheTree) {
    std::vector<std::string> arrLicence;
    const std::vector<std::string> arrLicenceFile = Lines(ReadSource("LICENSE"));
    ASSERT_GT(arrLicenceFile.size(), 5U);
    // Its text after the title, the copyright line and the blank lines after each, as a
    // copyright file indents it.
    for (size_t i = 4; i < arrLicenceFile.size(); ++i)
        arrLicence.push_back(arrLicenceFile[i].empty() ? " ." : " " + arrLicenceFile[i]);
    for (const char* pszPackage : PACKAGES) {
        const std::string strCopyright =
            ReadText(Unpacked("usr/share/doc/" + std::string(pszPackage) + "/copyright"));
        EXPECT_TRUE(strCopyright.starts_with(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
            << pszPackage;
        EXPECT_NE(strCopyright.find("\nFiles: *\n"), std::string::npos) << pszPackage;
        EXPECT_NE(strCopyright.find("\nLicense: MIT\n"), std::string::npos) << pszPackage;
        const std::vector<std::string> arrLines = Lines(strCopyright);
        auto it = std::find(arrLines.begin(), arrLines.end(), "License: MIT");
        it = std::find(it + 1, arrLines.end(), "License: MIT");
        ASSERT_NE(it, arrLines.end()) << pszPackage << ": no licence text";
        EXPECT_EQ(std::vector<std::string>(it + 1, arrLines.end()), arrLicence) << pszPackage;
    }
}

TEST_F(PackageTest, ManPagesAreCompressedAndFormatWithoutWarnings) {
    for (const char* pszPage : {"twinscan", "twinscan-cli"}) {
        const std::string strPage = Unpacked("usr/share/man/man1/" + std::string(pszPage) + ".1");
        EXPECT_FALSE(fs::exists(strPage)) << strPage << " is not compressed";
        const CCommandRun run =
            RunShell("gzip -t " + Quoted(strPage + ".gz") + " && gzip -dc " +
                     Quoted(strPage + ".gz") + " | LC_ALL=C.UTF-8 groff -man -z -ww");
        EXPECT_EQ(run.m_nExit, 0) << pszPage << ": " << run.m_strOut;
        EXPECT_EQ(run.m_strOut, "") << pszPage;
    }
}

TEST_F(PackageTest, TheCompanionNeedsNoDisplayLibrariesAndTheWindowItsHelp) {
    const std::string strCliDepends = Field("twinscan-cli", "Depends");
    const std::string strNeeded =
        RunCommand("readelf -d " + Quoted(Unpacked("usr/bin/twinscan-cli")) + " | grep NEEDED")
            .m_strOut;
    for (const char* pszDisplay : {"qt", "x11", "xcb", "libgl", "libegl", "canberra", "wayland"}) {
        std::string strDepends = strCliDepends;
        std::transform(strDepends.begin(), strDepends.end(), strDepends.begin(), ::tolower);
        EXPECT_EQ(strDepends.find(pszDisplay), std::string::npos) << strCliDepends;
        std::string strLibraries = strNeeded;
        std::transform(strLibraries.begin(), strLibraries.end(), strLibraries.begin(), ::tolower);
        EXPECT_EQ(strLibraries.find(pszDisplay), std::string::npos) << strNeeded;
    }
    const std::string strDepends = Field("twinscan", "Depends");
    for (const char* pszNeeded : {"assistant-qt6", "libqt6sql6-sqlite", "libqt6widgets6"})
        EXPECT_NE(strDepends.find(pszNeeded), std::string::npos) << pszNeeded << ": " << strDepends;
    for (const char* pszPackage : PACKAGES) {
        EXPECT_EQ(Field(pszPackage, "Version"), std::string(TWINSCAN_PROJECT_VERSION) + "\n");
        const std::string strMaintainer = Field(pszPackage, "Maintainer");
        EXPECT_NE(strMaintainer.find('@'), std::string::npos) << strMaintainer;
        EXPECT_EQ(strMaintainer.find("localhost"), std::string::npos) << strMaintainer;
    }
}

// Debian's checker of the hardening flags, devscripts' hardening-check, finds every protection
// it knows of in both programs; one it cannot tell from the code ("unknown", as for stack-clash
// protection where no function has a frame large enough to need probing) is no failure.
TEST_F(PackageTest, BothProgramsHaveEveryHardeningTheCheckerKnows) {
    for (const char* pszProgram : {"usr/lib/twinscan/twinscan", "usr/bin/twinscan-cli"}) {
        const CCommandRun check = RunShell("hardening-check " + Quoted(Unpacked(pszProgram)));
        EXPECT_EQ(check.m_nExit, 0) << check.m_strOut;
        EXPECT_GE(Lines(check.m_strOut).size(), 7U) << check.m_strOut;
        for (const std::string& strLine : Lines(check.m_strOut)) {
            const size_t nColon = strLine.find(": ");
            if (strLine.starts_with(" ") && nColon != std::string::npos) {
                EXPECT_FALSE(strLine.substr(nColon + 2).starts_with("no")) << strLine;
            }
        }
    }
}

TEST_F(PackageTest, BothProgramsRunFromTheUnpackedPackages) {
    const std::string strCli = Quoted(Unpacked("usr/bin/twinscan-cli"));
    const CCommandRun version = RunShell(strCli + " --version");
    EXPECT_EQ(version.m_nExit, 0);
    EXPECT_EQ(version.m_strOut, std::string("twinscan-cli ") + TWINSCAN_PROJECT_VERSION + "\n");
    const CCommandRun windowVersion = RunShell("env -u DISPLAY -u WAYLAND_DISPLAY " +
                                               Quoted(Unpacked("usr/bin/twinscan")) + " --version");
    EXPECT_EQ(windowVersion.m_nExit, 0);
    EXPECT_EQ(windowVersion.m_strOut, std::string("twinscan ") + TWINSCAN_PROJECT_VERSION + "\n");

    m_tree.MakeFile("c/DOS/README.TXT");
    m_tree.MakeFile("c/UTIL/README.TXT");
    const CCommandRun list = RunCommand("TWINSCAN_DRIVES=" + Quoted("c=" + m_tree.Path("c")) + " " +
                                        strCli + " c 2>/dev/null");
    EXPECT_EQ(list.m_nExit, 0);
    EXPECT_NE(list.m_strOut.find("\tc:\\dos\\\n"), std::string::npos) << list.m_strOut;
    EXPECT_NE(list.m_strOut.find("\tc:\\util\\\n"), std::string::npos) << list.m_strOut;

    // Through the link, as a desktop starts it: its libraries load, and without a display it
    // gets as far as saying so.
    const CCommandRun window =
        RunShell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 " +
                 Quoted(Unpacked("usr/bin/twinscan")));
    EXPECT_EQ(window.m_nExit, 1) << window.m_strOut;
    EXPECT_NE(window.m_strOut.find("no display could be opened"), std::string::npos)
        << window.m_strOut;
}

} // namespace
