// Twinscan's string table and main menu as the framework loads them by id, in front of the
// framework's own resources.
#include "afx/AfxRes.h"
#include "afx/FrameworkResources.h"
#include "afx/ResourceLoad.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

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

TEST_F(StringTableTest, StringsLoadByTheirIds) {
    const struct {
        UINT nID;
        const char* pszText;
    } rows[] = {
        {2, "Twinscan 2.0\nRARUDUR.EXE\nTWINLY Document"},
        {32768, "Begin search for duplicate filenames on selected drives"},
        {32769, "Display dialog box to select drive(s) to search"},
        {32770, "Stop search for duplicate files"},
        {32771, "Delete highlighted files"},
        {57344, "Twinscan"},
        {57345, "For Help, press F1"},
        {57346, "Select an object on which to get Help"},
        {57604, "Save the active duplicated filename list with a new name"},
        {57606, "Change the printer and printing options"},
        {57607, "Print the list of duplicated filenames"},
        {57664, "Display program information, version number and copyright"},
        {57665, "Quit the application; prompts to save documents"},
        {57666, "List Help topics"},
        {57667, "Display instructions about how to use help"},
        {57668, "Display help for clicked on buttons, menus and windows\nContext Help"},
        {59137, "CAP"},
        {59138, "NUM"},
        {59139, "SCRL"},
        {59392, "Show or hide the toolbar"},
        {59393, "Show or hide the status bar"},
        {61184, "Change the window size"},
        {61185, "Change the window position"},
        {61186, "Reduce the window to an icon"},
        {61187, "Enlarge the window to full size"},
        {61190, "Close the active window and prompts to save the documents"},
        {61202, "Restore the window to normal size"},
        {61203, "Activate Task List"},
        {61443, "Untitled"},
        {61700, "Failed to create empty document."},
        {61703, "Failed to launch help."},
        {AFX_IDP_FAILED_TO_START_PRINT, "Could not start print job."},
        {AFX_IDS_PRINTONPORT, "on %1"},
        {AFX_IDS_PRINTPAGENUM, "Page %u"},
    };
    for (const auto& row : rows) {
        CString str;
        EXPECT_TRUE(AfxLoadString(row.nID, str)) << row.nID;
        EXPECT_STREQ(str, row.pszText) << row.nID;
    }
}

TEST_F(StringTableTest, EveryCommandOfTheMenusAndKeysHasAPrompt) {
    std::vector<UINT> arrIDs;
    for (const POPUPRESOURCE& popup : FindMenuResource(IDR_MAINFRAME)->popups) {
        for (const MENUITEMRESOURCE& item : popup.items) {
            if (item.nID)
                arrIDs.push_back(item.nID);
        }
    }
    for (const ACCEL& accel : LoadAccelerators(IDR_MAINFRAME)->entries)
        arrIDs.push_back(accel.cmd);
    for (UINT nID : arrIDs) {
        CString str;
        EXPECT_TRUE(AfxLoadString(nID, str) && !str.IsEmpty()) << nID;
    }
}

TEST_F(StringTableTest, LoadStringTruncatesAndReportsMissingStrings) {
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
        std::memset(szBuffer, 'x', sizeof szBuffer);
        EXPECT_EQ(LoadString(row.nID, szBuffer, row.nBufferMax), row.nResult) << row.nBufferMax;
        EXPECT_STREQ(szBuffer, row.pszText) << row.nBufferMax;
    }
    CString str("left over");
    EXPECT_FALSE(AfxLoadString(12345, str));
    EXPECT_TRUE(str.IsEmpty());
}

TEST_F(StringTableTest, TheProgramsResourcesComeBeforeTheFrameworks) {
    const STRINGRESOURCE arrStrings[] = {{AFX_IDS_UNTITLED, "Nameless"}};
    const RESOURCEMODULE module{arrStrings, {}, {}};
    CString str;
    RegisterResourceModule(&module);
    EXPECT_TRUE(AfxLoadString(AFX_IDS_UNTITLED, str));
    EXPECT_STREQ(str, "Nameless");
    EXPECT_TRUE(AfxLoadString(AFX_IDP_FAILED_TO_LAUNCH_HELP, str));
    EXPECT_STREQ(str, "Failed to launch help.");
    EXPECT_NE(FindDialogResource(AFX_IDD_PRINTDLG), nullptr);
    EXPECT_EQ(FindDialogResource(IDD_ABOUTBOX), nullptr);
}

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

TEST_F(StringTableTest, MainMenuHoldsItsItemsInMenuOrder) {
    const MENURESOURCE* pMenu = FindMenuResource(IDR_MAINFRAME);
    ASSERT_NE(pMenu, nullptr);
    std::vector<std::string> arrActual;
    for (const POPUPRESOURCE& popup : pMenu->popups) {
        arrActual.push_back(popup.lpszText);
        for (const MENUITEMRESOURCE& item : popup.items) {
            if (item.nFlags & MF_SEPARATOR)
                arrActual.push_back("-");
            else
                arrActual.push_back(std::to_string(item.nID) +
                                    (item.nFlags & MF_GRAYED ? " g " : " ") + item.lpszText);
        }
    }
    const std::vector<std::string> arrExpected = {
        "&File",
        "32769 &Drives...\tCtrl+D",
        "32768 g &Search...\tCtrl+S",
        "32770 g &Cancel Search...\tCtrl+C",
        "32771 g D&elete Files...\tCtrl+E",
        "57604 g Save File &List...\tCtrl+L",
        "57607 g &Print File List...\tCtrl+P",
        "57606 P&rint Setup...",
        "-",
        "57665 E&xit",
        "&View",
        "59392 &Toolbar",
        "59393 &Status Bar",
        "&Help",
        "57666 &Index",
        "57667 &Using Help",
        "-",
        "57664 &About Twinscan 2.0...",
    };
    EXPECT_EQ(arrActual, arrExpected);
}

} // namespace
