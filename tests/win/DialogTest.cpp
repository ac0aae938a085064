#include "win/Dialog.h"

#include "support/ModalDriver.h"
#include "win/Controls.h"
#include "win/ImageResource.h"
#include "win/ListBox.h"
#include "win/MessageQueue.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr DWORD DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD BUTTON_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// The list box is the first tab stop and so has the focus at the start; Enter pressed there must
// find its way to the default button.
const DLGITEMTEMPLATE g_arrDrivesItems[] = {
    {"LISTBOX", "", 102,
     BUTTON_STYLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_MULTIPLESEL |
         LBS_NOINTEGRALHEIGHT,
     9, 9, 115, 30},
    {"BUTTON", "OK", IDOK, BUTTON_STYLE | BS_DEFPUSHBUTTON, 131, 9, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, BUTTON_STYLE, 131, 25, 50, 14},
};
const DLGTEMPLATE g_drives{DIALOG_STYLE, "Select Drives", "MS Sans Serif", 8, 0, 0, 185,
                           44,           g_arrDrivesItems};

// The buttons are listed as Yes, Cancel, No, All but stand from left to right as Yes, No, All,
// Cancel, so a tab order taken from positions would fail the tests. The two "a&b" statics differ
// only in SS_NOPREFIX.
const DLGITEMTEMPLATE g_arrDeleteItems[] = {
    {"BUTTON", "&Yes", IDYES, BUTTON_STYLE | BS_DEFPUSHBUTTON, 4, 38, 50, 14},
    {"BUTTON", "&Cancel", IDCANCEL, BUTTON_STYLE, 163, 38, 50, 14},
    {"BUTTON", "&No", IDNO, BUTTON_STYLE, 57, 38, 50, 14},
    {"BUTTON", "Yes To &All", 4, BUTTON_STYLE, 110, 38, 50, 14},
    {"STATIC", "Delete File:", IDC_STATIC, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 5, 10, 39,
     8},
    {"STATIC", "a&b", 103, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 11, 20, 204, 11},
    {"STATIC", "a&b", 104, WS_CHILD | WS_VISIBLE | SS_LEFT, 11, 30, 204, 8},
};
const DLGTEMPLATE g_delete{DIALOG_STYLE, "Delete File",   "MS Sans Serif", 8, 0, 0, 217,
                           58,           g_arrDeleteItems};

// A list that takes characters before buttons with mnemonics.
const DLGITEMTEMPLATE g_arrOpenItems[] = {
    {"LISTBOX", "", 102, BUTTON_STYLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 9, 9, 115, 30},
    {"BUTTON", "&Open", IDOK, BUTTON_STYLE | BS_DEFPUSHBUTTON, 131, 9, 50, 14},
    {"BUTTON", "&Cancel", IDCANCEL, BUTTON_STYLE, 131, 25, 50, 14},
};
const DLGTEMPLATE g_open{DIALOG_STYLE, "Open", "MS Sans Serif", 8, 0, 0, 185, 44, g_arrOpenItems};

// The dialog the test procedure last initialised, and what it was told.
HWND g_hDlg = nullptr;
// Holds the whole wParam, so the notification code can be checked as well as the control's ID.
std::vector<WPARAM> g_arrCommands;

// Ends the dialog for the commands of the Delete File buttons that are not OK or Cancel, as
// the program's handlers do; the rest gets the default handling.
BOOL TestDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        g_hDlg = hDlg;
        // TRUE lets the dialog place the focus itself, on the first tab stop.
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    g_arrCommands.push_back(wParam);
    // The low word is the control's ID, the high word its notification code.
    const int nID = LOWORD(static_cast<DWORD>(wParam));
    if (nID == IDYES || nID == IDNO || nID == 4) {
        EndDialog(hDlg, nID);
        return TRUE;
    }
    // OK and Cancel are recorded above but left unhandled, so the tests see the default handling
    // end the dialog with IDOK or IDCANCEL.
    return FALSE;
}

// Returns the value the dialog ended with. The driver must exist before the dialog call, because
// nothing after that call runs until the dialog is gone.
int RunDialog(const DLGTEMPLATE& dialog, std::vector<CModalDriver::Step> arrSteps,
              HWND hWndOwner = nullptr) {
    CModalDriver driver(std::move(arrSteps));
    const int nResult = DialogBoxIndirectParam(&dialog, hWndOwner, TestDlgProc, 0);
    // A dialog that ended too early leaves steps undone; one that no step ended is closed by the
    // watchdog. Either would make the result meaningless.
    EXPECT_TRUE(driver.StepsDone());
    EXPECT_FALSE(driver.WatchdogFired());
    return nResult;
}

int FocusId() {
    return GetDlgCtrlID(GetFocus());
}

class DialogTest : public ::testing::Test {
protected:
    // The globals outlive a test, so a handle or a command from the one before is cleared here.
    void SetUp() override {
        g_hDlg = nullptr;
        g_arrCommands.clear();
    }
};

TEST_F(DialogTest, ControlsLandAtPixelRectsFromDialogUnits) {
    RunDialog(g_drives, {[] {
                  // Horizontal dialog units are quarters of the base width and vertical ones
                  // eighths of the base height, so a rectangle of 4 by 8 units maps to the two
                  // base values themselves.
                  RECT rcUnits{0, 0, 4, 8};
                  ASSERT_TRUE(MapDialogRect(g_hDlg, &rcUnits));
                  const LONG cxBase = rcUnits.right;
                  const LONG cyBase = rcUnits.bottom;
                  // The base values depend on the font the machine has, so a range is accepted
                  // here and the exact checks below use the measured values.
                  EXPECT_GE(cxBase, 5);
                  EXPECT_LE(cxBase, 8);
                  EXPECT_GE(cyBase, 11);
                  EXPECT_LE(cyBase, 16);
                  RECT rc{};
                  GetClientRect(g_hDlg, &rc);
                  EXPECT_EQ(rc.right, 185 * cxBase / 4);
                  EXPECT_EQ(rc.bottom, 44 * cyBase / 8);
                  for (const DLGITEMTEMPLATE& item : g_arrDrivesItems) {
                      SCOPED_TRACE(item.nID);
                      ASSERT_TRUE(GetWindowRect(GetDlgItem(g_hDlg, item.nID), &rc));
                      EXPECT_EQ(rc.left, item.x * cxBase / 4);
                      EXPECT_EQ(rc.top, item.y * cyBase / 8);
                      // The right edge is scaled as a whole, not as left plus scaled width. For OK
                      // with a base width of 5 that is 181 * 5 / 4 = 226, whereas 163 + 62 would
                      // give 225.
                      EXPECT_EQ(rc.right, (item.x + item.cx) * cxBase / 4);
                      EXPECT_EQ(rc.bottom, (item.y + item.cy) * cyBase / 8);
                  }
                  EndDialog(g_hDlg, 0);
              }});
}

// One way to end a dialog: the steps to take and the result they must give.
struct CEndCase {
    const char* m_pszName;
    const DLGTEMPLATE* m_pDialog;
    std::vector<CModalDriver::Step> m_arrSteps;
    int m_nExpected;
};

TEST_F(DialogTest, KeysButtonsAndTheCloseBoxEndTheDialog) {
    const auto Key = [](Qt::Key key) { return [key] { PressKey(key); }; };
    const auto CloseBox = [] { HostWindowWidget(g_hDlg)->close(); };
    const std::vector<CEndCase> arrCases = {
        {"Enter in the list presses the default OK", &g_drives, {Key(Qt::Key_Return)}, IDOK},
        {"Escape is Cancel", &g_drives, {Key(Qt::Key_Escape)}, IDCANCEL},
        {"the close box is Cancel", &g_drives, {CloseBox}, IDCANCEL},
        {"Enter presses the default Yes", &g_delete, {Key(Qt::Key_Return)}, IDYES},
        {"Enter on a focused button presses it",
         &g_delete,
         {Key(Qt::Key_Tab), Key(Qt::Key_Tab), Key(Qt::Key_Return)},
         IDNO},
        {"space on a focused button presses it",
         &g_delete,
         {Key(Qt::Key_Tab), Key(Qt::Key_Tab), Key(Qt::Key_Tab), Key(Qt::Key_Space)},
         4},
        {"space in the list presses nothing",
         &g_drives,
         {Key(Qt::Key_Space), Key(Qt::Key_Escape)},
         IDCANCEL},
        {"a click on a button", &g_delete, {[] { ClickButton("&No"); }}, IDNO},
        {"a mnemonic alone presses its button", &g_delete, {Key(Qt::Key_N)}, IDNO},
        {"a mnemonic typed on another button presses its own",
         &g_delete,
         {Key(Qt::Key_Tab), [] { PressKey(Qt::Key_A, Qt::ShiftModifier); }},
         4},
        {"a letter that is no mnemonic presses nothing",
         &g_delete,
         {Key(Qt::Key_X), Key(Qt::Key_Escape)},
         IDCANCEL},
        {"a letter in the list is the list's",
         &g_open,
         {Key(Qt::Key_O), Key(Qt::Key_Escape)},
         IDCANCEL},
        {"a mnemonic typed on a button after the list",
         &g_open,
         {Key(Qt::Key_Tab), Key(Qt::Key_O)},
         IDOK},
    };
    for (const CEndCase& row : arrCases) {
        SCOPED_TRACE(row.m_pszName);
        EXPECT_EQ(RunDialog(*row.m_pDialog, row.m_arrSteps), row.m_nExpected);
        EXPECT_FALSE(IsWindow(g_hDlg)) << "a modal dialog is destroyed when it ends";
    }
}

TEST_F(DialogTest, TabAndShiftTabFollowTheTemplateOrderOfTabStops) {
    std::vector<int> arrFocus;
    const auto Record = [&arrFocus] { arrFocus.push_back(FocusId()); };
    // The first Record runs before a key is pressed and catches the initial focus.
    std::vector<CModalDriver::Step> arrSteps{Record};
    // Four Tabs over four tab stops go all the way round, so the last one must wrap from Yes To
    // All back to Yes.
    for (int i = 0; i < 4; ++i) {
        arrSteps.push_back([] { PressKey(Qt::Key_Tab); });
        arrSteps.push_back(Record);
    }
    // Shift+Tab goes down and up in steps of their own: the loop handles the key before the
    // user lets go of Shift.
    arrSteps.push_back(
        [] { QTest::keyPress(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier); });
    arrSteps.push_back(
        [] { QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier); });
    arrSteps.push_back(Record);
    arrSteps.push_back([] { EndDialog(g_hDlg, 0); });
    RunDialog(g_delete, arrSteps);
    // The final 4 is the Shift+Tab, which wraps backwards from Yes to the last button.
    EXPECT_EQ(arrFocus, (std::vector<int>{IDYES, IDCANCEL, IDNO, 4, IDYES, 4}));
}

// With Cancel disabled, the tab stop after Yes is No. Backwards from Yes the search wraps to the
// end of the template, passes the statics, which lack WS_TABSTOP, and stops at ID 4. A null start
// gives the first tab stop.
TEST_F(DialogTest, GetNextDlgTabItemSkipsDisabledControlsAndStatics) {
    RunDialog(g_delete, {[] {
                  EnableWindow(GetDlgItem(g_hDlg, IDCANCEL), FALSE);
                  const HWND hYes = GetDlgItem(g_hDlg, IDYES);
                  EXPECT_EQ(GetNextDlgTabItem(g_hDlg, hYes, FALSE), GetDlgItem(g_hDlg, IDNO));
                  EXPECT_EQ(GetNextDlgTabItem(g_hDlg, hYes, TRUE), GetDlgItem(g_hDlg, 4));
                  EXPECT_EQ(GetNextDlgTabItem(g_hDlg, nullptr, FALSE), hYes);
                  EndDialog(g_hDlg, 0);
              }});
}

// One click must give exactly one command, with the button's ID in the low word and BN_CLICKED in
// the high word.
TEST_F(DialogTest, AButtonClickReachesTheDialogAsItsCommand) {
    RunDialog(g_delete, {[] { ClickButton("&No"); }});
    ASSERT_EQ(g_arrCommands.size(), 1u);
    EXPECT_EQ(g_arrCommands[0], MAKEWPARAM(IDNO, BN_CLICKED));
}

// Gives the text as the user reads it. A label may hold rich text, and its markup must not count
// as part of the text.
QString ShownText(HWND hStatic) {
    const QLabel* pLabel = HostClientWidget(hStatic)->findChild<QLabel*>();
    if (pLabel->textFormat() == Qt::PlainText)
        return pLabel->text();
    // The document parses the markup and hands back only the characters it displays.
    QTextDocument document;
    document.setHtml(pLabel->text());
    return document.toPlainText();
}

TEST_F(DialogTest, StaticTextShowsAmpersandsOnlyWithoutPrefixProcessing) {
    RunDialog(g_delete, {[] {
                  EXPECT_EQ(ShownText(GetDlgItem(g_hDlg, 103)).toStdString(), "a&b");
                  EXPECT_EQ(ShownText(GetDlgItem(g_hDlg, 104)).toStdString(), "ab");
                  // With prefix processing a doubled ampersand shows as one and a single one
                  // disappears: "R&&D &Files" reads "R&D Files".
                  SetDlgItemText(g_hDlg, 104, "R&&D &Files");
                  EXPECT_EQ(ShownText(GetDlgItem(g_hDlg, 104)).toStdString(), "R&D Files");
                  ASSERT_TRUE(SetDlgItemText(g_hDlg, 103, "c:\\r&d\\x.txt"));
                  EXPECT_EQ(ShownText(GetDlgItem(g_hDlg, 103)).toStdString(), "c:\\r&d\\x.txt");
                  char szText[32];
                  // The count is that of the characters without the terminating null, 12 for this
                  // path. The text comes back as it was set, ampersand included.
                  EXPECT_EQ(GetDlgItemText(g_hDlg, 103, szText, sizeof szText), 12);
                  EXPECT_STREQ(szText, "c:\\r&d\\x.txt");
                  EndDialog(g_hDlg, 0);
              }});
}

// The template asks for 18 by 20 dialog units, but the control must end up 3 by 2 pixels, the size
// of the image.
TEST_F(DialogTest, AnIconStaticTakesTheSizeOfItsImage) {
    static const char* const s_xpm[] = {"3 2 1 1", ". c #000000", "...", "..."};
    // The image is registered before the dialog is created, because the static looks it up by the
    // number in its text, "#9000".
    RegisterImageResource(IMAGE_ICON, 9000, s_xpm);
    static const DLGITEMTEMPLATE s_arrItems[] = {
        {"STATIC", "#9000", IDC_STATIC, WS_CHILD | WS_VISIBLE | SS_ICON, 11, 17, 18, 20},
        {"BUTTON", "OK", IDOK, BUTTON_STYLE | BS_DEFPUSHBUTTON, 60, 6, 32, 14},
    };
    static const DLGTEMPLATE s_about{DIALOG_STYLE, "About", "MS Sans Serif", 8, 0, 0,
                                     100,          40,      s_arrItems};
    RunDialog(s_about, {[] {
                  RECT rc{};
                  // GW_CHILD gives the first child, which is the icon since it comes first in the
                  // template.
                  GetWindowRect(GetWindow(g_hDlg, GW_CHILD), &rc);
                  EXPECT_EQ(rc.right - rc.left, 3);
                  EXPECT_EQ(rc.bottom - rc.top, 2);
                  PressKey(Qt::Key_Return);
              }});
}

// The sender passes the address of its own counter in wParam, so the counter must still exist when
// the posted message is delivered.
LRESULT CountingWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER)
        ++*reinterpret_cast<int*>(wParam);
    return DefWindowProc(hWnd, message, wParam, lParam);
}

TEST_F(DialogTest, TheOwnerIsDisabledWhileItsMessagesStillFlow) {
    static const WNDCLASS s_class{0, CountingWndProc, "DialogTestOwner"};
    RegisterClass(&s_class);
    const HWND hOwner =
        CreateWindow("DialogTestOwner", "Owner", DWORD{WS_OVERLAPPEDWINDOW} | WS_VISIBLE, 10, 10,
                     300, 200, nullptr, 0, nullptr);
    int nDelivered = 0;
    bool bOwnerEnabledInside = true;
    RunDialog(g_drives,
              {[&] {
                   bOwnerEnabledInside = IsWindowEnabled(hOwner) != FALSE;
                   // Posted, not sent, so it arrives only if the dialog's loop also dispatches
                   // messages for other windows. No loop runs between the end of the dialog and
                   // the check, so a count of 1 proves delivery during the dialog.
                   PostMessage(hOwner, WM_USER, reinterpret_cast<WPARAM>(&nDelivered), 0);
               },
               [] { PressKey(Qt::Key_Escape); }},
              hOwner);
    EXPECT_FALSE(bOwnerEnabledInside);
    // The owner must be usable again once the dialog has gone.
    EXPECT_TRUE(IsWindowEnabled(hOwner));
    EXPECT_EQ(nDelivered, 1);
    DestroyWindow(hOwner);
}

// Global because the hook below captures nothing and has no other place to leave the handle.
HWND g_hHelpDialog = nullptr;

// The key and the check are separate steps, so that the dialog's loop can handle F1 in between.
TEST_F(DialogTest, F1CallsTheHelpHookWithTheDialog) {
    const DIALOGHELPHOOK pfnOld = SetDialogHelpHook([](HWND hDlg) { g_hHelpDialog = hDlg; });
    HWND hSeen = nullptr;
    RunDialog(g_delete, {[] { PressKey(Qt::Key_F1); },
                         [&hSeen] {
                             hSeen = g_hHelpDialog;
                             EXPECT_EQ(hSeen, g_hDlg);
                             EndDialog(g_hDlg, 0);
                         }});
    // The hook is shared by all dialogs, so the former one is put back for the tests that follow.
    SetDialogHelpHook(pfnOld);
    EXPECT_NE(hSeen, nullptr);
}

// Uses its own dialog procedure, hence the driver without RunDialog. The focus would go to Yes,
// the first tab stop, if the dialog placed it; answering FALSE must leave it on No.
TEST_F(DialogTest, InitDialogAnsweringFalseKeepsTheFocusItPlaced) {
    int nFocus = 0;
    CModalDriver driver({[&nFocus] {
        nFocus = FocusId();
        EndDialog(g_hDlg, 0);
    }});
    DialogBoxIndirectParam(
        &g_delete, nullptr,
        [](HWND hDlg, UINT message, WPARAM, LPARAM) -> BOOL {
            if (message != WM_INITDIALOG)
                return FALSE;
            g_hDlg = hDlg;
            SetFocus(GetDlgItem(hDlg, IDNO));
            return FALSE;
        },
        0);
    EXPECT_EQ(nFocus, IDNO);
}

} // namespace
