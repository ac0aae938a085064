/*
 * Drives a list box inside a real modal dialog with mouse clicks and keys, and compares the
 * control's own record of the selection with what the Qt widget shows. ListDlgProc fills the list
 * at WM_INITDIALOG and counts its selection notifications, while the driver's steps do the
 * clicking and reading. The list handle and the counter are globals shared by both sides, and the
 * handle is good only while the dialog is open.
 */
#include "win/ListBox.h"

#include "support/ModalDriver.h"
#include "win/Controls.h"
#include "win/Dialog.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QListWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// LBS_SORT puts the entries in another order than they are added, so index 0 is [-a-], 1 is [-c-]
// DATA and 2 is [-d-].
const DLGITEMTEMPLATE g_arrItems[] = {
    {"LISTBOX", "", 102,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT |
         LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT,
     9, 9, 115, 30},
    {"BUTTON", "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 131, 9, 50, 14},
};
const DLGTEMPLATE g_dialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                           "Select Drives",
                           "MS Sans Serif",
                           8,
                           0,
                           0,
                           185,
                           44,
                           g_arrItems};

HWND g_hList = nullptr;
int g_nSelChanges = 0;

BOOL ListDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        g_hList = GetDlgItem(hDlg, 102);
        for (const char* pszText : {"[-d-]", "[-a-]", "[-c-] DATA"})
            SendMessage(g_hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszText));
        return TRUE;
    }
    // The whole wParam is compared, so other notifications from the list and commands from the
    // button do not count.
    if (message == WM_COMMAND && wParam == MAKEWPARAM(102, LBN_SELCHANGE))
        ++g_nSelChanges;
    // OK and Cancel are left to the default handling, which ends the dialog with their IDs.
    return FALSE;
}

// Looked up on each call, since every dialog has a new widget.
QListWidget* ListWidget() {
    return HostClientWidget(g_hList)->findChild<QListWidget*>();
}

void ClickEntry(int nIndex) {
    QListWidget* pList = ListWidget();
    // The item's rectangle is relative to the viewport, so the click goes there and not to the
    // list widget around it.
    ClickAt(pList->viewport(), pList->visualItemRect(pList->item(nIndex)).center());
}

// Offers one slot for each of the three entries and then shrinks the vector to the number actually
// copied.
std::vector<int> SelItems() {
    std::vector<int> arrItems(3, -1);
    arrItems.resize(static_cast<std::size_t>(
        SendMessage(g_hList, LB_GETSELITEMS, 3, reinterpret_cast<LPARAM>(arrItems.data()))));
    return arrItems;
}

// Entries 2 and 0 are clicked on, entry 1 on and off again, which leaves 0 and 2 selected and the
// caret on 1. Space then selects entry 1. Four clicks and one space make the five notifications.
TEST(ListBoxGuiTest, ClicksAndTheSpaceBarToggleEntriesOfAMultipleSelectionBox) {
    g_nSelChanges = 0;
    std::vector<int> arrAfterClicks;
    std::vector<int> arrAfterSpace;
    std::vector<bool> arrShown;
    CModalDriver driver({[] { ClickEntry(2); }, [] { ClickEntry(0); }, [] { ClickEntry(1); },
                         [] { ClickEntry(1); },
                         [&] {
                             arrAfterClicks = SelItems();
                             EXPECT_EQ(SendMessage(g_hList, LB_GETCARETINDEX, 0, 0), 1);
                             EXPECT_EQ(GetFocus(), g_hList);
                             PressKey(Qt::Key_Space);
                         },
                         [&] {
                             arrAfterSpace = SelItems();
                             // Read one step after the space, when the key has been handled, so
                             // the record and the widget can be compared.
                             for (int i = 0; i < 3; ++i)
                                 arrShown.push_back(ListWidget()->item(i)->isSelected());
                             PressKey(Qt::Key_Return);
                         }});
    EXPECT_EQ(DialogBoxIndirectParam(&g_dialog, nullptr, ListDlgProc, 0), IDOK);
    EXPECT_EQ(arrAfterClicks, (std::vector<int>{0, 2})) << "the second click undid the first";
    EXPECT_EQ(arrAfterSpace, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(arrShown, (std::vector<bool>{true, true, true})) << "the widget shows the record";
    EXPECT_EQ(g_nSelChanges, 5);
}

// The entries were added as d, a, c, so this order can come only from sorting.
TEST(ListBoxGuiTest, EntriesShowInSortedOrderWithWhiteBackground) {
    std::vector<std::string> arrShown;
    CModalDriver driver({[&] {
        QListWidget* pList = ListWidget();
        for (int i = 0; i < pList->count(); ++i)
            arrShown.push_back(pList->item(i)->text().toStdString());
        EXPECT_EQ(pList->palette().color(QPalette::Base), QColor(Qt::white));
        PressKey(Qt::Key_Escape);
    }});
    EXPECT_EQ(DialogBoxIndirectParam(&g_dialog, nullptr, ListDlgProc, 0), IDCANCEL);
    EXPECT_EQ(arrShown, (std::vector<std::string>{"[-a-]", "[-c-] DATA", "[-d-]"}));
}

} // namespace
