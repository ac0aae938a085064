// What the README, the man pages and the help topics say of the window's keys, of the files the
// program keeps and of both programs' options, held to the program itself: the accelerator
// table and menu it runs with, the names its framework derives from the executable, the profile
// it writes, the options its --help gives. Statements are found by their form (a key such as
// Ctrl+L, a name ending in .INI, an option in a synopsis), never by their wording, so that the
// texts stay free to change.
#include "SourceText.h"
#include "afx/WinApp.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"
#include "win/Accelerator.h"
#include "win/Keyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct CDocument {
    std::string m_strName; // its path from the tree's top
    std::string m_strText;
};

// The documents a user of the window reads: the README, its man page and every help topic.
std::vector<CDocument> WindowDocuments() {
    std::vector<CDocument> arrDocuments;
    for (const char* pszName : {"README.md", "app/twinscan.1"})
        arrDocuments.push_back({pszName, ReadSource(pszName)});
    for (const auto& entry :
         fs::directory_iterator(std::string(TWINSCAN_SOURCE_DIR) + "/res/help")) {
        if (entry.path().extension() == ".html") {
            const std::string strName = "res/help/" + entry.path().filename().string();
            arrDocuments.push_back({strName, ReadSource(strName)});
        }
    }
    return arrDocuments;
}

std::vector<std::string> Matches(const std::string& strText, const std::string& strPattern,
                                 int nGroup = 0) {
    const std::regex pattern(strPattern, std::regex::multiline);
    std::vector<std::string> arrFound;
    for (auto it = std::sregex_iterator(strText.begin(), strText.end(), pattern);
         it != std::sregex_iterator(); ++it)
        arrFound.push_back((*it)[nGroup]);
    return arrFound;
}

// A key as the documents write it.
const char* const KEY_PATTERN =
    R"((?:(?:Ctrl|Shift|Alt)\+)+(?:F[0-9]+|[A-Z]|Insert|Delete|Backspace)\b|\bF[0-9]+\b)";

std::string KeyName(const ACCEL& accel) {
    std::string strName;
    if (accel.fVirt & FCONTROL)
        strName += "Ctrl+";
    if (accel.fVirt & FALT)
        strName += "Alt+";
    if (accel.fVirt & FSHIFT)
        strName += "Shift+";
    if (accel.key >= VK_F1 && accel.key <= VK_F12)
        return strName + "F" + std::to_string(accel.key - VK_F1 + 1);
    if (accel.key == VK_INSERT)
        return strName + "Insert";
    if (accel.key == VK_DELETE)
        return strName + "Delete";
    if (accel.key == VK_BACK)
        return strName + "Backspace";
    return strName + static_cast<char>(accel.key);
}

// Each key of the main window's table and the command it sends: the first entry that matches.
std::map<std::string, UINT> KeyCommands() {
    std::map<std::string, UINT> mapCommands;
    for (const ACCELTABLE& table : AcceleratorTables()) {
        if (table.nID != IDR_MAINFRAME)
            continue;
        for (const ACCEL& accel : table.entries)
            mapCommands.emplace(KeyName(accel), accel.cmd);
    }
    return mapCommands;
}

struct CMenuCommand {
    std::string m_strName; // as the documents name it: without "&", "..." and the key hint
    std::string m_strHint; // the key the menu shows beside it, if any
    UINT m_nID;
};

std::vector<CMenuCommand> MenuCommands() {
    std::vector<CMenuCommand> arrCommands;
    for (const MENURESOURCE& menu : Menus()) {
        for (const POPUPRESOURCE& popup : menu.popups) {
            for (const MENUITEMRESOURCE& item : popup.items) {
                if (!item.lpszText)
                    continue;
                std::string strText = item.lpszText;
                const size_t nTab = strText.find('\t');
                const std::string strHint =
                    nTab == std::string::npos ? "" : strText.substr(nTab + 1);
                strText = strText.substr(0, nTab);
                std::erase(strText, '&');
                if (strText.ends_with("..."))
                    strText.resize(strText.size() - 3);
                arrCommands.push_back({strText, strHint, item.nID});
            }
        }
    }
    return arrCommands;
}

// The help topic that F1 on a command's menu item opens: the one the help project files under
// the command's context number.
std::string CommandTopic(UINT nID) {
    const std::string strProject = ReadSource("res/help/twinscan.qhp");
    const std::regex keyword(R"re(<keyword [^>]*id="0x([0-9A-Fa-f]+)" ref="([^"#]+))re");
    for (auto it = std::sregex_iterator(strProject.begin(), strProject.end(), keyword);
         it != std::sregex_iterator(); ++it) {
        if (std::stoul((*it)[1], nullptr, 16) == 0x10000 + nID)
            return "res/help/" + (*it)[2].str();
    }
    return "";
}

TEST(DocumentationTest, EveryKeyTheDocumentsNameIsInTheWindowsTable) {
    const std::map<std::string, UINT> mapCommands = KeyCommands();
    ASSERT_FALSE(mapCommands.empty());
    for (const CDocument& document : WindowDocuments()) {
        for (const std::string& strKey : Matches(document.m_strText, KEY_PATTERN))
            EXPECT_TRUE(mapCommands.count(strKey)) << document.m_strName << ": " << strKey;
    }
}

// A help topic's "Shortcut" line, and "Save File List (Ctrl+L)" in the README and the man page,
// give keys that send that command.
TEST(DocumentationTest, TheKeysGivenForACommandSendIt) {
    const std::map<std::string, UINT> mapCommands = KeyCommands();
    int nStatements = 0;
    const auto expectSends = [&](const std::string& strWhere, const std::string& strKey, UINT nID) {
        ++nStatements;
        const auto it = mapCommands.find(strKey);
        ASSERT_NE(it, mapCommands.end()) << strWhere << ": " << strKey;
        EXPECT_EQ(it->second, nID) << strWhere << ": " << strKey << " sends another command";
    };
    for (const CMenuCommand& command : MenuCommands()) {
        const std::string strTopic = CommandTopic(command.m_nID);
        ASSERT_FALSE(strTopic.empty()) << command.m_strName << " has no help topic";
        for (const std::string& strLine : Matches(ReadSource(strTopic), R"(Shortcuts?:[^<]*)")) {
            for (const std::string& strKey : Matches(strLine, KEY_PATTERN))
                expectSends(strTopic, strKey, command.m_nID);
        }
        for (const char* pszDocument : {"README.md", "app/twinscan.1"}) {
            for (const std::string& strKey :
                 Matches(ReadSource(pszDocument), command.m_strName + R"( \(([^)]*)\))", 1)) {
                if (std::regex_match(strKey, std::regex(KEY_PATTERN)))
                    expectSends(pszDocument, strKey, command.m_nID);
            }
        }
    }
    EXPECT_GT(nStatements, 5) << "the documents' forms are no longer found";
}

// The key a menu item shows is named where a user looks it up: the item's help topic, the
// README and the man page. So the two hints that send another command (Ctrl+S beside Search
// saves, Ctrl+C beside Cancel Search does nothing) are explained there too.
TEST(DocumentationTest, EveryKeyAMenuShowsIsNamedInItsTopicTheReadmeAndTheManPage) {
    int nHints = 0;
    for (const CMenuCommand& command : MenuCommands()) {
        if (command.m_strHint.empty())
            continue;
        ++nHints;
        for (const std::string& strDocument :
             {CommandTopic(command.m_nID), std::string("README.md"),
              std::string("app/twinscan.1")}) {
            const std::vector<std::string> arrKeys = Matches(ReadSource(strDocument), KEY_PATTERN);
            EXPECT_NE(std::find(arrKeys.begin(), arrKeys.end(), command.m_strHint), arrKeys.end())
                << strDocument << " does not name " << command.m_strHint << " ("
                << command.m_strName << ")";
        }
    }
    EXPECT_GT(nHints, 3);
}

// The settings file and the help file the documents name are those the framework derives from
// the executable's name and where it is installed, and each profile section they name is one the
// program writes.
TEST(DocumentationTest, TheFilesTheDocumentsNameAreThoseTheProgramUses) {
    CTempTree tree;
    const std::string strWindir = tree.Path("windir");
    tree.MakeDir("windir");
    ASSERT_EQ(setenv("TWINSCAN_WINDIR", strWindir.c_str(), 1), 0);
    CWinApp app;
    const std::string strInstalled = std::string("/usr/") + TWINSCAN_PROGRAM_DIR + "/" +
                                     fs::path(TWINSCAN_EXE).filename().string();
    app.SetNamesFromModule(strInstalled.c_str());
    const std::string strProfile(app.m_strProfileName);
    const std::string strHelp(app.m_strHelpFilePath);
    // A run that saved a list leaves every section the program keeps.
    app.AddToRecentFileList("/lists/dups.lst");
    app.ExitInstance();
    unsetenv("TWINSCAN_WINDIR");
    const std::vector<std::string> arrSections =
        Matches(ReadText(strWindir + "/" + strProfile), R"(^\[([^\]]+)\])", 1);
    ASSERT_FALSE(arrSections.empty()) << strProfile << " was not written";

    int nNamed = 0;
    for (const CDocument& document : WindowDocuments()) {
        for (const std::string& strName :
             Matches(document.m_strText, R"([\w.-]+\.[Ii][Nn][Ii]\b)")) {
            ++nNamed;
            EXPECT_EQ(strName, strProfile) << document.m_strName;
        }
        for (const std::string& strPath :
             Matches(document.m_strText, R"([\w/.-]*\.[Hh][Ll][Pp]\b)")) {
            ++nNamed;
            const std::string strWanted =
                strPath.starts_with("/") ? strHelp : fs::path(strHelp).filename().string();
            EXPECT_EQ(strPath, strWanted) << document.m_strName;
        }
        for (const std::string& strSection :
             Matches(document.m_strText, R"(\[([A-Z][a-z]+(?: [A-Z][a-z]+)*)\])", 1)) {
            ++nNamed;
            EXPECT_NE(std::find(arrSections.begin(), arrSections.end(), strSection),
                      arrSections.end())
                << document.m_strName << ": [" << strSection << "] is no section of " << strProfile;
        }
    }
    EXPECT_GT(nNamed, 3) << "the documents name neither file";
}

// The options a text names: words that begin with one or two dashes.
std::set<std::string> Options(const std::string& strText) {
    const std::vector<std::string> arrFound =
        Matches(strText, R"((?:^|[\s\[|,(])(--?[a-z0-9][a-z0-9-]*))", 1);
    return {arrFound.begin(), arrFound.end()};
}

// What --help says a program takes: its usage line and its option lines.
std::set<std::string> HelpOptions(const char* pszProgram, std::string& strUsage) {
    const CCommandRun help =
        RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + Quoted(pszProgram) + " --help");
    EXPECT_EQ(help.m_nExit, 0) << pszProgram;
    std::string strOptionLines;
    const std::vector<std::string> arrLines = Lines(help.m_strOut);
    strUsage = arrLines.empty() ? "" : arrLines.front();
    for (const std::string& strLine : arrLines) {
        if (strLine.starts_with("  -"))
            strOptionLines += strLine.substr(0, strLine.find("  ", 2)) + "\n";
    }
    return Options(strUsage + "\n" + strOptionLines);
}

// A man page's synopsis and the tags of its OPTIONS section, with groff's escapes read.
std::set<std::string> ManPageOptions(const std::string& strPage) {
    std::string strText = std::regex_replace(strPage, std::regex(R"(\\-)"), "-");
    std::string strSection, strNamed;
    bool bTag = false;
    for (const std::string& strLine : Lines(strText)) {
        if (strLine.starts_with(".SH ")) {
            strSection = strLine.substr(4);
            continue;
        }
        if (strSection == "SYNOPSIS" || (strSection == "OPTIONS" && bTag))
            strNamed += strLine + "\n";
        bTag = strLine == ".TP";
    }
    return Options(strNamed);
}

TEST(DocumentationTest, TheOptionsTheDocumentsGiveAreThoseOfEachProgramsHelp) {
    const struct {
        const char* m_pszName;
        const char* m_pszProgram;
        const char* m_pszManPage;
    } arrPrograms[] = {
        {"twinscan", TWINSCAN_EXE, "app/twinscan.1"},
        {"twinscan-cli", TWINSCAN_CLI, "cli/twinscan-cli.1"},
    };
    const std::string strReadme = ReadSource("README.md");
    for (const auto& program : arrPrograms) {
        SCOPED_TRACE(program.m_pszName);
        std::string strUsage;
        const std::set<std::string> setHelp = HelpOptions(program.m_pszProgram, strUsage);
        ASSERT_FALSE(setHelp.empty()) << strUsage;
        EXPECT_EQ(ManPageOptions(ReadSource(program.m_pszManPage)), setHelp);
        // The README writes a command as build/NAME and its arguments; a synopsis (an argument
        // in brackets) as the usage line gives it.
        int nCommands = 0;
        for (const std::string& strArguments :
             Matches(strReadme, std::string("build/") + program.m_pszName + R"(( [^`\n]*))", 1)) {
            ++nCommands;
            for (const std::string& strOption : Options(strArguments))
                EXPECT_TRUE(setHelp.count(strOption)) << "README: " << strOption;
            if (strArguments.find('[') != std::string::npos) {
                EXPECT_EQ(std::string("usage: ") + program.m_pszName + strArguments, strUsage);
            }
        }
        EXPECT_GT(nCommands, 0) << "the README gives no command of it";
    }
}

} // namespace
