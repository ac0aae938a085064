// Installing into a prefix of its own: every file where a desktop looks for it, each passing
// its format's own checker, and both programs running from there.
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// googletest builds a new fixture for each test, so every test installs again into its own prefix
// and cannot see what another one left there.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_strPrefix = m_tree.Path("prefix");
        const CCommandRun run =
            RunShell(Quoted(TWINSCAN_CMAKE) + " --install " + Quoted(TWINSCAN_BUILD_DIR) +
                     " --prefix " + Quoted(m_strPrefix));
        // A fatal failure in SetUp keeps the test body from running, so a failed install is
        // reported once, with its output, and not as a series of missing files.
        ASSERT_EQ(run.m_nExit, 0) << run.m_strOut;
    }
    std::string Installed(const std::string& strRelative) const {
        return m_strPrefix + "/" + strRelative;
    }

    CTempTree m_tree;
    std::string m_strPrefix;
};

TEST_F(InstallTest, EveryFileIsWhereADesktopLooksAndPassesItsChecker) {
    std::vector<std::string> arrFiles = {
        "lib/twinscan/twinscan",
        "bin/twinscan-cli",
        "share/applications/org.twinscan.Twinscan.desktop",
        "share/metainfo/org.twinscan.Twinscan.metainfo.xml",
        "share/man/man1/twinscan.1",
        "share/man/man1/twinscan-cli.1",
    };
    if (TWINSCAN_INSTALLS_HELP)
        arrFiles.push_back("lib/twinscan/twinscan.HLP");
    for (const std::string& strFile : arrFiles)
        EXPECT_TRUE(fs::is_regular_file(Installed(strFile))) << strFile;
    EXPECT_EQ(fs::read_symlink(Installed("bin/twinscan")), "../lib/twinscan/twinscan")
        << "the program finds its help file beside where it really is";

    const struct {
        const char* m_pszChecker;
        const char* m_pszFile;
    } arrChecks[] = {
        {"desktop-file-validate", "share/applications/org.twinscan.Twinscan.desktop"},
        {"appstreamcli validate --no-net", "share/metainfo/org.twinscan.Twinscan.metainfo.xml"},
        {"LC_ALL=C.UTF-8 groff -man -z -ww", "share/man/man1/twinscan.1"},
        {"LC_ALL=C.UTF-8 groff -man -z -ww", "share/man/man1/twinscan-cli.1"},
    };
    for (const auto& check : arrChecks) {
        const CCommandRun run =
            RunShell(std::string(check.m_pszChecker) + " " + Quoted(Installed(check.m_pszFile)));
        EXPECT_EQ(run.m_nExit, 0) << check.m_pszChecker << ":\n" << run.m_strOut;
        if (std::string(check.m_pszChecker).starts_with("LC_ALL")) {
            EXPECT_EQ(run.m_strOut, "") << "groff warnings";
        }
    }
}

// Each size a whole multiple of the drawing: every pixel of it a square of one colour.
TEST_F(InstallTest, IconSizesAreTheDrawingScaledByWholeFactors) {
    // Both images are converted to one pixel format, so that a difference in how the files store
    // their colours does not count as a difference in the picture.
    const QImage original = QImage(TWINSCAN_ICON_XPM).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(original.size(), QSize(32, 32));
    for (const int nSize : {32, 64, 128, 256}) {
        const std::string strSize = std::to_string(nSize);
        const QImage icon =
            QImage(QString::fromStdString(Installed("share/icons/hicolor/" + strSize + "x" +
                                                    strSize + "/apps/twinscan.png")))
                .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(icon.size(), QSize(nSize, nSize)) << nSize;
        // At size 128 the factor is 4, so columns 4 to 7 of the icon all have to show column 1 of
        // the drawing.
        const int nScale = nSize / 32;
        // Wrong pixels are counted and reported as one number per size; an expectation for each
        // pixel could print 65536 failures for the largest icon.
        int nWrong = 0;
        for (int y = 0; y < nSize; ++y) {
            for (int x = 0; x < nSize; ++x) {
                const QRgb rgbWanted = original.pixel(x / nScale, y / nScale);
                const QRgb rgbGot = icon.pixel(x, y);
                // Where the drawing is transparent, only the alpha value counts, since the colour
                // stored under a transparent pixel is never seen and may differ between formats.
                const bool bSame =
                    qAlpha(rgbWanted) == 0 ? qAlpha(rgbGot) == 0 : rgbGot == rgbWanted;
                nWrong += bSame ? 0 : 1;
            }
        }
        EXPECT_EQ(nWrong, 0) << nSize;
    }
}

TEST_F(InstallTest, BothProgramsRunFromThePrefix) {
    m_tree.MakeFile("c/DOS/README.TXT");
    // This directory name does not fit the 8.3 form, so the program has to reach the file through
    // an alias and still print the real host path.
    m_tree.MakeFile("c/Long Name/README.TXT");
    const CCommandRun list =
        RunShell("TWINSCAN_DRIVES=" + Quoted("c=" + m_tree.Path("c")) + " " +
                 Quoted(Installed("bin/twinscan-cli")) + " --host-paths 2>/dev/null");
    EXPECT_EQ(list.m_nExit, 0) << list.m_strOut;
    // The expected line ends with the DOS directory in lower case, a tab and the host path. For
    // the second file only the host path is checked, so the test does not depend on the alias of
    // "Long Name".
    EXPECT_NE(list.m_strOut.find("\tc:\\dos\\\t" + m_tree.Path("c/DOS/README.TXT") + "\n"),
              std::string::npos)
        << list.m_strOut;
    EXPECT_NE(list.m_strOut.find("\t" + m_tree.Path("c/Long Name/README.TXT") + "\n"),
              std::string::npos)
        << list.m_strOut;
    EXPECT_EQ(RunShell(Quoted(Installed("bin/twinscan-cli")) + " --help >/dev/null").m_nExit, 0);

    // Started from the prefix without a display, the program gets as far as saying so: its
    // libraries load and nothing of the build tree is needed.
    const CCommandRun window =
        RunShell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 " +
                 Quoted(Installed("bin/twinscan")));
    EXPECT_EQ(window.m_nExit, 1) << window.m_strOut;
    EXPECT_NE(window.m_strOut.find("no display could be opened"), std::string::npos)
        << window.m_strOut;
    for (const char* pszProgram : {"lib/twinscan/twinscan", "bin/twinscan-cli"}) {
        // The dynamic section holds the library search paths. A build directory recorded there
        // would make the installed program work on the build machine and fail once that directory
        // is gone.
        const CCommandRun dynamic = RunShell("readelf -d " + Quoted(Installed(pszProgram)));
        EXPECT_EQ(dynamic.m_strOut.find(TWINSCAN_BUILD_DIR), std::string::npos)
            << pszProgram << " looks for libraries in the build tree";
    }
}

} // namespace
