// Twinscan's string table and main menu as the framework loads them by id, in front of the
// framework's own resources.
#include "afx/AfxRes.h"
#include "afx/FrameworkResources.h"
#include "afx/ResourceLoad.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Registers both modules before each test and takes them out again afterwards. The registration is
// global, so tests may replace or clear a module freely without affecting the next one.
class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterResourceModule(&ProgramResources());
        RegisterFrameworkResourceModule(&AfxFrameworkResources());
    }
    void TearDown() override {
        RegisterResourceModule(nullptr);
        RegisterFrameworkResourceModule(nullptr);
    }
};

// The program's strings, and the framework's where the program has none of that id.
TEST_F(StringTableTest, EveryStringLoadsByItsOwnId) {
    std::set<UINT> setProgram;
    // The program's module has to come first: its ids are gathered in that pass and decide in the
    // second which framework strings are hidden.
    for (const RESOURCEMODULE* pModule : {&ProgramResources(), &AfxFrameworkResources()}) {
        std::set<UINT> setIDs;
        for (const STRINGRESOURCE& entry : pModule->strings) {
            EXPECT_TRUE(setIDs.insert(entry.nID).second) << "id " << entry.nID << " twice";
            // An id the program defines too loads the program's text, so comparing it with the
            // framework's entry would fail although the lookup is right. The check for duplicates
            // inside the module has already been made by then.
            if (pModule != &ProgramResources() && setProgram.count(entry.nID))
                continue;
            CString str;
            EXPECT_TRUE(AfxLoadString(entry.nID, str)) << entry.nID;
            EXPECT_STREQ(str, entry.lpszText) << entry.nID;
            EXPECT_FALSE(str.IsEmpty()) << entry.nID;
        }
        if (pModule == &ProgramResources())
            setProgram = setIDs;
    }
}

TEST_F(StringTableTest, EveryCommandOfTheMenusAndKeysHasAPrompt) {
    std::vector<UINT> arrIDs;
    for (const POPUPRESOURCE& popup : FindMenuResource(IDR_MAINFRAME)->popups) {
        for (const MENUITEMRESOURCE& item : popup.items) {
            // Separators have id 0 and send no command, so they need no prompt.
            if (item.nID)
                arrIDs.push_back(item.nID);
        }
    }
    // Commands that can be reached by key alone need a prompt too. Ids that occur in both places
    // are simply checked twice.
    for (const ACCEL& accel : LoadAccelerators(IDR_MAINFRAME)->entries)
        arrIDs.push_back(accel.cmd);
    for (UINT nID : arrIDs) {
        CString str;
        EXPECT_TRUE(AfxLoadString(nID, str) && !str.IsEmpty()) << nID;
    }
}

TEST_F(StringTableTest, LoadStringTruncatesAndReportsMissingStrings) {
    // The buffer size includes the terminating zero, the result does not. "Twinscan" has 8
    // letters, so size 9 just holds it, size 5 leaves "Twin" with result 4, and size 1 has room
    // for the zero only and gives 0. An unknown id also gives 0 and an empty string.
    const struct {
        UINT nID;
        int nBufferMax;
        int nResult;
        const char* pszText;
    } rows[] = {
        {AFX_IDS_APP_TITLE, 64, 8, "Twinscan"},
        {AFX_IDS_APP_TITLE, 9, 8, "Twinscan"},
        {AFX_IDS_APP_TITLE, 5, 4, "Twin"},
        {AFX_IDS_APP_TITLE, 1, 0, ""},
        {12345, 64, 0, ""},
    };
    for (const auto& row : rows) {
        char szBuffer[64];
        // Filled with 'x' so that the empty results are proved to be written: a buffer left
        // untouched would not compare equal to "".
        std::memset(szBuffer, 'x', sizeof szBuffer);
        EXPECT_EQ(LoadString(row.nID, szBuffer, row.nBufferMax), row.nResult) << row.nBufferMax;
        EXPECT_STREQ(szBuffer, row.pszText) << row.nBufferMax;
    }
    // Starts with text in it, to show that a failed load empties the string and does not leave the
    // old contents for the caller to display.
    CString str("left over");
    EXPECT_FALSE(AfxLoadString(12345, str));
    EXPECT_TRUE(str.IsEmpty());
}

TEST_F(StringTableTest, TheProgramsResourcesComeBeforeTheFrameworks) {
    const STRINGRESOURCE arrStrings[] = {{AFX_IDS_UNTITLED, "Nameless"}};
    // A program module with a single string, whose id the framework uses as well, and with its
    // other tables empty.
    const RESOURCEMODULE module{arrStrings, {}, {}};
    CString str;
    // Takes the place of the module registered in SetUp; only one program module is in use at a
    // time.
    RegisterResourceModule(&module);
    EXPECT_TRUE(AfxLoadString(AFX_IDS_UNTITLED, str));
    EXPECT_STREQ(str, "Nameless");
    // The small module lacks this id, so the search goes on to the framework. The dialog lookup
    // below falls through in the same way.
    EXPECT_TRUE(AfxLoadString(AFX_IDP_FAILED_TO_LAUNCH_HELP, str));
    EXPECT_STREQ(str, "Failed to launch help.");
    EXPECT_NE(FindDialogResource(AFX_IDD_PRINTDLG), nullptr);
    // Neither of the two registered modules has this dialog now, so the result is null.
    EXPECT_EQ(FindDialogResource(IDD_ABOUTBOX), nullptr);
}

// With both modules taken out, string loads return FALSE and the other lookups return null, so
// callers can test for a missing resource.
TEST_F(StringTableTest, NothingLoadsWithoutARegisteredModule) {
    RegisterResourceModule(nullptr);
    RegisterFrameworkResourceModule(nullptr);
    CString str;
    EXPECT_FALSE(AfxLoadString(AFX_IDS_APP_TITLE, str));
    EXPECT_FALSE(AfxLoadString(AFX_IDS_UNTITLED, str));
    EXPECT_EQ(FindDialogResource(AFX_IDD_PRINTDLG), nullptr);
    EXPECT_EQ(LoadAccelerators(IDR_MAINFRAME), nullptr);
    EXPECT_EQ(FindMenuResource(IDR_MAINFRAME), nullptr);
}

// The key an item names after its tab ("Ctrl+D") is in the accelerator table for its command,
// and every title and item has one mnemonic, none twice in a menu.
TEST_F(StringTableTest, MenuItemsNameTheirKeysAndMnemonics) {
    const MENURESOURCE* pMenu = FindMenuResource(IDR_MAINFRAME);
    ASSERT_NE(pMenu, nullptr);
    // Returns the letter after the '&', so "&File" gives 'F'. It is upper-cased because a mnemonic
    // works in either case, and 's' and 'S' in one menu would clash. A text without '&' fails the
    // expectation and gives a zero character.
    const auto Mnemonic = [](const std::string& strText) {
        const std::size_t nAmp = strText.find('&');
        EXPECT_NE(nAmp, std::string::npos) << strText;
        EXPECT_EQ(strText.find('&', nAmp + 1), std::string::npos) << strText;
        return nAmp == std::string::npos ? '\0'
                                         : static_cast<char>(std::toupper(strText[nAmp + 1]));
    };
    std::set<char> setTitles;
    for (const POPUPRESOURCE& popup : pMenu->popups) {
        EXPECT_TRUE(setTitles.insert(Mnemonic(popup.lpszText)).second) << popup.lpszText;
        // A new set for each popup: a letter has to be unique within its own menu only and may
        // come back in another one.
        std::set<char> setItems;
        for (const MENUITEMRESOURCE& item : popup.items) {
            if (item.nFlags & MF_SEPARATOR) {
                EXPECT_EQ(item.nID, 0u);
                continue;
            }
            const std::string strText = item.lpszText;
            // Only the part before the tab is searched, as the key name after it is no place for a
            // mnemonic. Without a tab, find gives npos and substr returns the whole text.
            EXPECT_TRUE(setItems.insert(Mnemonic(strText.substr(0, strText.find('\t')))).second)
                << strText;
            // Only items that name a Ctrl key are looked up in the table; those with another key
            // or none are passed over.
            const std::size_t nTab = strText.find("\tCtrl+");
            if (nTab == std::string::npos)
                continue;
            // The tab and "Ctrl+" are 6 characters, so in "\tCtrl+D" the letter at nTab + 6 is
            // 'D'.
            const char chKey = strText[nTab + 6];
            const auto& entries = LoadAccelerators(IDR_MAINFRAME)->entries;
            // The mask leaves just the modifier flags, and these must be Ctrl alone. An entry for
            // Ctrl+Shift with the same letter and command would not be the key that the menu
            // promises.
            EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const ACCEL& accel) {
                return accel.cmd == item.nID && accel.key == chKey &&
                       (accel.fVirt & (FCONTROL | FSHIFT | FALT)) == FCONTROL;
            })) << strText;
        }
    }
}

} // namespace
