/*
 * Checks the INI profile calls against a file in a temporary directory. SetUp points
 * TWINSCAN_WINDIR into the test's own tree, where the bare name twinscan.INI is then looked up, so
 * the user's settings stay out of it. Results are read in two ways: Get goes through the profile
 * calls, while FileText returns the file's exact contents.
 */
#include "win/Profile.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

class ProfileTest : public ::testing::Test {
protected:
    // The folder is only named here, not created, which the test for a missing profile relies on.
    // setenv copies the value, so the temporary string may go.
    void SetUp() override { setenv("TWINSCAN_WINDIR", m_tree.Path("windows").c_str(), 1); }
    void TearDown() override { unsetenv("TWINSCAN_WINDIR"); }

    std::string Get(LPCSTR pszSection, LPCSTR pszKey, LPCSTR pszDefault = "") {
        // Room for 259 characters and the terminator; a longer value would come back cut.
        char szValue[260];
        GetPrivateProfileString(pszSection, pszKey, pszDefault, szValue, sizeof szValue,
                                "twinscan.INI");
        return szValue;
    }
    std::string FileText() {
        // A file that cannot be opened gives an empty string, not an error.
        std::ifstream in(m_tree.Path("windows/twinscan.INI"));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    CTempTree m_tree;
};

TEST_F(ProfileTest, ReadingAMissingProfileGivesDefaultsAndCreatesNothing) {
    EXPECT_EQ(Get("Recent File List", "File1"), "");
    EXPECT_EQ(Get("Settings", "PreviewPages", "none"), "none");
    EXPECT_EQ(GetPrivateProfileInt("Settings", "PreviewPages", 0, "twinscan.INI"), 0u);
    struct stat st {};
    EXPECT_NE(::stat(m_tree.Path("windows").c_str(), &st), 0) << "nothing was written";
}

TEST_F(ProfileTest, WritesReadsAndDeletesKeysAndSections) {
    ASSERT_TRUE(WritePrivateProfileString("Recent File List", "File1", "/home/u/dups list.txt",
                                          "twinscan.INI"));
    ASSERT_TRUE(WritePrivateProfileString("Recent File List", "File2", "/tmp/b", "twinscan.INI"));
    ASSERT_TRUE(WritePrivateProfileString("Settings", "PreviewPages", "2", "twinscan.INI"));
    // Section and key names match in any case. This write replaces the value of File1 where it
    // stands, and the spelling first written is kept.
    ASSERT_TRUE(WritePrivateProfileString("recent file list", "FILE1", "/tmp/a", "twinscan.INI"));
    EXPECT_EQ(FileText(), "[Recent File List]\nFile1=/tmp/a\nFile2=/tmp/b\n\n"
                          "[Settings]\nPreviewPages=2\n\n");
    EXPECT_EQ(Get("RECENT FILE LIST", "file2"), "/tmp/b");
    EXPECT_EQ(GetPrivateProfileInt("Settings", "PreviewPages", 0, "twinscan.INI"), 2u);

    // A null value deletes one key; a null key, as in the next call, deletes the section with all
    // its keys.
    ASSERT_TRUE(WritePrivateProfileString("Recent File List", "File1", nullptr, "twinscan.INI"));
    ASSERT_TRUE(WritePrivateProfileString("Settings", nullptr, nullptr, "twinscan.INI"));
    EXPECT_EQ(FileText(), "[Recent File List]\nFile2=/tmp/b\n\n");

    // Room for three characters and the terminator: "/tmp/b" is cut to "/tm", and the result is
    // the 3 characters copied, not the full length of 6.
    char szShort[4];
    EXPECT_EQ(GetPrivateProfileString("Recent File List", "File2", "", szShort, sizeof szShort,
                                      "twinscan.INI"),
              3u);
    EXPECT_STREQ(szShort, "/tm");
}

} // namespace
