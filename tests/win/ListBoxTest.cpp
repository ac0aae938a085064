/*
 * Tests the list box by messages alone, with no dialog and no simulated input. The fixture creates
 * boxes of the wanted style, and its helpers read back texts and selections through the same
 * messages a program would send. LB_DIR gets its drives and files from a source registered with
 * SetDirListSource; here that is a fake which answers from g_disk and notes there what it was
 * asked. The source is shared by all boxes, so it is removed after each test.
 */
#include "win/ListBox.h"

#include "win/Controls.h"
#include "win/Keyboard.h"
#include "win/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ListBoxTest : public ::testing::Test {
protected:
    // Without a dialog to do it, the LISTBOX class has to be registered before CreateWindow can
    // use it.
    void SetUp() override { RegisterControlClasses(); }
    void TearDown() override {
        for (HWND hWnd : m_arrBoxes)
            DestroyWindow(hWnd);
        SetDirListSource(nullptr);
    }

    // The box has no parent that would destroy it, so it is noted for TearDown.
    HWND Make(DWORD dwStyle) {
        const HWND hWnd = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | dwStyle, 0, 0, 100,
                                       60, nullptr, 102, nullptr);
        m_arrBoxes.push_back(hWnd);
        return hWnd;
    }

    static LRESULT Add(HWND hWnd, const char* pszText) {
        return SendMessage(hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszText));
    }

    // Asks for each entry's length first, then has the text copied into a string of that size.
    static std::vector<std::string> Texts(HWND hWnd) {
        std::vector<std::string> arrTexts;
        const LRESULT nCount = SendMessage(hWnd, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < nCount; ++i) {
            std::string strText(
                static_cast<std::size_t>(SendMessage(hWnd, LB_GETTEXTLEN, WPARAM(i), 0)), '\0');
            // LB_GETTEXT also writes a terminating null. It falls on the string's own terminator,
            // so no extra room is needed.
            SendMessage(hWnd, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(strText.data()));
            arrTexts.push_back(strText);
        }
        return arrTexts;
    }

    static std::vector<int> SelItems(HWND hWnd, WPARAM nMax) {
        std::vector<int> arrItems(nMax, -1);
        const LRESULT nCopied =
            SendMessage(hWnd, LB_GETSELITEMS, nMax, reinterpret_cast<LPARAM>(arrItems.data()));
        // LB_ERR is negative and would become a huge size, so it is turned into an empty result.
        arrItems.resize(static_cast<std::size_t>(std::max<LRESULT>(nCopied, 0)));
        return arrItems;
    }

    std::vector<HWND> m_arrBoxes;
};

// Equal texts keep the order they were added in: "a" goes behind "A" and "B" behind "b". The
// indices are those at the moment of adding, so "B" reports 5 although "[-a-]" later pushes it to
// 6.
TEST_F(ListBoxTest, SortedBoxesOrderIgnoringCaseAndOthersKeepTheirOrder) {
    const std::vector<const char*> arrAdded{"[-d-]", "b", "[-c-] DATA", "A", "a", "B", "[-a-]"};
    const HWND hSorted = Make(LBS_SORT);
    const HWND hPlain = Make(0);
    std::vector<LRESULT> arrIndices;
    for (const char* pszText : arrAdded) {
        arrIndices.push_back(Add(hSorted, pszText));
        Add(hPlain, pszText);
    }
    EXPECT_EQ(Texts(hSorted),
              (std::vector<std::string>{"[-a-]", "[-c-] DATA", "[-d-]", "A", "a", "b", "B"}));
    EXPECT_EQ(arrIndices, (std::vector<LRESULT>{0, 1, 0, 2, 3, 5, 0}))
        << "LB_ADDSTRING answers where the entry went";
    EXPECT_EQ(Texts(hPlain), std::vector<std::string>(arrAdded.begin(), arrAdded.end()));
}

TEST_F(ListBoxTest, InsertDeleteAndResetChangeTheEntriesByIndex) {
    const HWND hWnd = Make(LBS_SORT);
    Add(hWnd, "b");
    Add(hWnd, "d");
    // LB_INSERTSTRING puts the entry where it is told even in a sorted box: "z" goes to the front.
    EXPECT_EQ(SendMessage(hWnd, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("z")), 0);
    // An index of -1 appends, here as entry 3. Index 9 lies past the end and must change nothing.
    EXPECT_EQ(SendMessage(hWnd, LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("a")), 3);
    EXPECT_EQ(SendMessage(hWnd, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("q")), LB_ERR);
    EXPECT_EQ(Texts(hWnd), (std::vector<std::string>{"z", "b", "d", "a"}));
    // The answer is the number of entries left, 3, so index 3 in the next calls is just out of
    // range.
    EXPECT_EQ(SendMessage(hWnd, LB_DELETESTRING, 1, 0), 3);
    EXPECT_EQ(SendMessage(hWnd, LB_DELETESTRING, 3, 0), LB_ERR);
    EXPECT_EQ(SendMessage(hWnd, LB_GETTEXTLEN, 3, 0), LB_ERR);
    EXPECT_EQ(Texts(hWnd), (std::vector<std::string>{"z", "d", "a"}));
    EXPECT_EQ(SendMessage(hWnd, LB_RESETCONTENT, 0, 0), 0);
    EXPECT_EQ(SendMessage(hWnd, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, SelectionMessagesOfAMultipleSelectionBox) {
    const HWND hWnd = Make(LBS_MULTIPLESEL);
    for (const char* pszText : {"a", "b", "c", "d", "e"})
        Add(hWnd, pszText);
    EXPECT_EQ(SendMessage(hWnd, LB_GETSELCOUNT, 0, 0), 0);
    // LB_SETSEL takes the new state in wParam and the index in lParam, the reverse of what most
    // index messages do.
    SendMessage(hWnd, LB_SETSEL, TRUE, 3);
    SendMessage(hWnd, LB_SETSEL, TRUE, 1);
    SendMessage(hWnd, LB_SETSEL, TRUE, 4);
    // Five entries end at index 4, and the refused call must not add to the count checked next.
    EXPECT_EQ(SendMessage(hWnd, LB_SETSEL, TRUE, 5), LB_ERR);
    EXPECT_EQ(SendMessage(hWnd, LB_GETSELCOUNT, 0, 0), 3);
    EXPECT_GT(SendMessage(hWnd, LB_GETSEL, 3, 0), 0);
    EXPECT_EQ(SendMessage(hWnd, LB_GETSEL, 2, 0), 0);
    EXPECT_EQ(SelItems(hWnd, 5), (std::vector<int>{1, 3, 4})) << "ascending, whatever the order";
    EXPECT_EQ(SelItems(hWnd, 2), (std::vector<int>{1, 3})) << "at most the slots given";
    // An index of -1 applies the state to every entry.
    SendMessage(hWnd, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(SendMessage(hWnd, LB_GETSELCOUNT, 0, 0), 0);
    SendMessage(hWnd, LB_SETSEL, TRUE, -1);
    EXPECT_EQ(SelItems(hWnd, 9), (std::vector<int>{0, 1, 2, 3, 4}));
}

// A box without LBS_MULTIPLESEL keeps one current entry, set and read with the CURSEL messages.
// LB_GETSEL works on both kinds, and entry 0 is not selected once entry 1 is current.
TEST_F(ListBoxTest, ASingleSelectionBoxRefusesTheMultipleSelectionMessages) {
    const HWND hWnd = Make(0);
    Add(hWnd, "a");
    Add(hWnd, "b");
    for (UINT message : {LB_GETSELCOUNT, LB_SETSEL, LB_GETSELITEMS})
        EXPECT_EQ(SendMessage(hWnd, message, 0, 0), LB_ERR) << message;
    EXPECT_EQ(SendMessage(hWnd, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(hWnd, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessage(hWnd, LB_GETSEL, 0, 0), 0);
}

// The search begins at the entry after the start index and wraps round to the start itself; -1
// begins at the first entry.
TEST_F(ListBoxTest, FindStringExactIgnoresCaseAndWrapsAfterTheStart) {
    const HWND hWnd = Make(0);
    for (const char* pszText : {"abc", "ABC", "abcd", "x"})
        Add(hWnd, pszText);
    struct CCase {
        int m_nStart;
        const char* m_pszText;
        LRESULT m_nExpected;
    };
    // From 0, "abc" finds "ABC" at 1. From 1 it passes "abcd", which is longer, and wraps to 0.
    // From 3, "X" goes all the way round and finds the start entry again. "ab" is only the
    // beginning of entries, so it is not found.
    for (const CCase& row : {CCase{-1, "Abc", 0}, CCase{0, "abc", 1}, CCase{1, "abc", 0},
                             CCase{2, "X", 3}, CCase{3, "X", 3}, CCase{-1, "ab", LB_ERR}}) {
        EXPECT_EQ(SendMessage(hWnd, LB_FINDSTRINGEXACT, WPARAM(row.m_nStart),
                              reinterpret_cast<LPARAM>(row.m_pszText)),
                  row.m_nExpected)
            << row.m_nStart << " " << row.m_pszText;
    }
}

TEST_F(ListBoxTest, KeysMoveTheCaretAndSpaceTogglesTheEntryAtIt) {
    const HWND hMultiple = Make(LBS_MULTIPLESEL);
    const HWND hSingle = Make(0);
    for (HWND hWnd : {hMultiple, hSingle}) {
        for (const char* pszText : {"a", "b", "c"})
            Add(hWnd, pszText);
        // The third Down cannot go beyond entry 2, where Space selects. Up and Space select entry
        // 1, Home and two Spaces turn entry 0 on and off, and End returns the caret to 2. The
        // multiple box is left with 1 and 2 selected.
        for (int nKey : {VK_DOWN, VK_DOWN, VK_DOWN, VK_SPACE, VK_UP, VK_SPACE, VK_HOME, VK_SPACE,
                         VK_SPACE, VK_END})
            SendMessage(hWnd, WM_KEYDOWN, WPARAM(nKey), 1);
    }
    EXPECT_EQ(SendMessage(hMultiple, LB_GETCARETINDEX, 0, 0), 2);
    EXPECT_EQ(SelItems(hMultiple, 3), (std::vector<int>{1, 2}));
    EXPECT_EQ(SendMessage(hSingle, LB_GETCURSEL, 0, 0), 2) << "arrows select in a single box";
}

// The first three fields are set by a test to say what the disk holds; the last two are written by
// the source with the request it got.
struct CFakeDisk {
    std::string m_strDrives = "acd";
    std::vector<DIRLISTENTRY> m_arrEntries;
    BOOL m_bReadable = TRUE;
    std::string m_strSpec;
    BYTE m_nAttributes = 0;
};
CFakeDisk g_disk;

// The two functions capture nothing, so they reach the fake disk through the global. The entries
// are filled in even when the disk counts as unreadable, so it is the return value that must
// decide.
const DIRLISTSOURCE g_fakeSource{
    [] { return g_disk.m_strDrives; },
    [](LPCSTR lpszFileSpec, BYTE nAttributes, BOOL, std::vector<DIRLISTENTRY>& arrEntries) {
        g_disk.m_strSpec = lpszFileSpec;
        g_disk.m_nAttributes = nAttributes;
        arrEntries = g_disk.m_arrEntries;
        return g_disk.m_bReadable;
    }};

TEST_F(ListBoxTest, DirListsDrivesAndEntriesFromTheRegisteredSource) {
    const HWND hWnd = Make(LBS_SORT | LBS_MULTIPLESEL);
    EXPECT_EQ(SendMessage(hWnd, LB_DIR, DDL_DRIVES, reinterpret_cast<LPARAM>("")), LB_ERR)
        << "no source, nothing listed";
    // The global may still hold another run's values, so it is set back to its defaults.
    g_disk = CFakeDisk{};
    SetDirListSource(&g_fakeSource);
    // LB_DIR answers with the index of the last entry, not with a count: 2 for three drives.
    EXPECT_EQ(SendMessage(hWnd, LB_DIR, DDL_DRIVES, reinterpret_cast<LPARAM>("")), 2);
    EXPECT_EQ(Texts(hWnd), (std::vector<std::string>{"[-a-]", "[-c-]", "[-d-]"}));
    EXPECT_TRUE(g_disk.m_strSpec.empty()) << "an empty pattern lists no files";

    SendMessage(hWnd, LB_RESETCONTENT, 0, 0);
    g_disk.m_arrEntries = {{"BACKUP_2.024", 0x08}};
    EXPECT_EQ(SendMessage(hWnd, LB_DIR, 8, reinterpret_cast<LPARAM>("c:\\*.*")), 0);
    EXPECT_EQ(g_disk.m_strSpec, "c:\\*.*");
    EXPECT_EQ(g_disk.m_nAttributes, 8);
    EXPECT_EQ(Texts(hWnd), std::vector<std::string>{"BACKUP_2.024"});

    SendMessage(hWnd, LB_RESETCONTENT, 0, 0);
    // The entry with attribute 0x10 is a directory and is shown in brackets, without the dashes a
    // drive has. Two entries give the answer 1.
    g_disk.m_arrEntries = {{"SUB", 0x10}, {"A.TXT", 0x20}};
    EXPECT_EQ(SendMessage(hWnd, LB_DIR, DDL_DIRECTORY, reinterpret_cast<LPARAM>("c:\\*.*")), 1);
    EXPECT_EQ(Texts(hWnd), (std::vector<std::string>{"[SUB]", "A.TXT"}));

    SendMessage(hWnd, LB_RESETCONTENT, 0, 0);
    g_disk.m_bReadable = FALSE;
    // The fake disk still holds the two entries from before, but a failed read must give a
    // negative answer and leave the box empty.
    EXPECT_LT(SendMessage(hWnd, LB_DIR, 8, reinterpret_cast<LPARAM>("a:\\*.*")), 0);
    EXPECT_EQ(SendMessage(hWnd, LB_GETCOUNT, 0, 0), 0);
}

} // namespace
