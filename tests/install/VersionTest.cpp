// Every place that shows the version shows the project's, the one CMake is given: the window's
// texts, both programs' --version, the help pages, the man pages, the AppStream data and the
// Debian changelog.
#include "SourceText.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "support/ShellCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

// Each text the resources give that names the version.
std::vector<std::string> ResourceTexts() {
    std::vector<std::string> arrTexts;
    for (const STRINGRESOURCE& string : StringTable()) {
        if (string.nID == IDR_MAINFRAME)
            arrTexts.emplace_back(string.lpszText);
    }
    for (const DIALOGRESOURCE& dialog : Dialogs()) {
        if (dialog.nID != IDD_ABOUTBOX)
            continue;
        arrTexts.emplace_back(dialog.dialog.lpszCaption);
        for (const DLGITEMTEMPLATE& item : dialog.dialog.items)
            arrTexts.emplace_back(item.lpszText);
    }
    for (const MENURESOURCE& menu : Menus()) {
        for (const POPUPRESOURCE& popup : menu.popups) {
            for (const MENUITEMRESOURCE& item : popup.items) {
                if (item.nID == ID_APP_ABOUT)
                    arrTexts.emplace_back(item.lpszText);
            }
        }
    }
    return arrTexts;
}

TEST(VersionTest, EveryFileThatShowsTheVersionShowsTheProjects) {
    // Each pattern's group is a version; every match must be the project's, and there must
    // be at least one, so that a page reworded without its version is noticed too.
    const struct {
        const char* m_pszFile;
        const char* m_pszPattern;
    } arrPlaces[] = {
        {"res/help/main.html", R"re(Twinscan ([0-9][0-9.]*) - )re"},
        {"res/help/dlgabout.html", R"re(RARUDUR Version ([0-9][0-9.]*))re"},
        {"app/twinscan.1", R"re(^\.TH TWINSCAN 1 "[^"]*" "Twinscan ([^"]*)")re"},
        {"cli/twinscan-cli.1", R"re(^\.TH TWINSCAN-CLI 1 "[^"]*" "Twinscan ([^"]*)")re"},
        {"dist/org.twinscan.Twinscan.metainfo.xml", R"re(<release version="([^"]*)")re"},
        {"debian/changelog", R"re(^twinscan \(([^)]*)\) [a-z]+; urgency=)re"},
    };
    for (const auto& place : arrPlaces) {
        const std::string strText = ReadSource(place.m_pszFile);
        const std::regex pattern(place.m_pszPattern, std::regex::multiline);
        std::vector<std::string> arrFound;
        for (auto it = std::sregex_iterator(strText.begin(), strText.end(), pattern);
             it != std::sregex_iterator(); ++it)
            arrFound.push_back((*it)[1]);
        ASSERT_FALSE(arrFound.empty()) << place.m_pszFile << " shows no version";
        // The newest release comes first in the AppStream data and the changelog.
        EXPECT_EQ(arrFound.front(), TWINSCAN_PROJECT_VERSION) << place.m_pszFile;
        if (std::string(place.m_pszFile).find("help/") != std::string::npos) {
            for (const std::string& strFound : arrFound)
                EXPECT_EQ(strFound, TWINSCAN_PROJECT_VERSION) << place.m_pszFile;
        }
    }
}

TEST(VersionTest, TheWindowsTextsShowTheProjectsVersion) {
    const std::string strVersion = TWINSCAN_PROJECT_VERSION;
    const std::string arrWanted[] = {
        "Twinscan " + strVersion + "\nRARUDUR.EXE\nTWINLY Document",
        "About Twinscan " + strVersion,
        "RARUDUR Version " + strVersion,
        "&About Twinscan " + strVersion + "...",
    };
    const std::vector<std::string> arrTexts = ResourceTexts();
    for (const std::string& strWanted : arrWanted) {
        EXPECT_NE(std::find(arrTexts.begin(), arrTexts.end(), strWanted), arrTexts.end())
            << strWanted;
    }
}

// Without a display too: the window program answers before its window system starts.
TEST(VersionTest, BothProgramsSayTheirVersion) {
    const struct {
        const char* m_pszProgram;
        const char* m_pszName;
    } arrPrograms[] = {{TWINSCAN_CLI, "twinscan-cli"}, {TWINSCAN_EXE, "twinscan"}};
    for (const auto& program : arrPrograms) {
        const CCommandRun run = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " +
                                           Quoted(program.m_pszProgram) + " --version");
        EXPECT_EQ(run.m_nExit, 0) << program.m_pszName;
        EXPECT_EQ(run.m_strOut,
                  std::string(program.m_pszName) + " " + TWINSCAN_PROJECT_VERSION + "\n");
    }
}

} // namespace
