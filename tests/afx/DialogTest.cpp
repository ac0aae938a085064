// CDialog and CListBox over the dialog manager: templates found by id in the registered
// resources, commands of the controls reaching the dialog's message map, data exchange.
#include "afx/Dialog.h"

#include "afx/ListBox.h"
#include "afx/MessageBox.h"
#include "afx/WinApp.h"
#include "support/ModalDriver.h"
#include "win/ResourceModule.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QListWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT IDD_DRIVES = 101;
constexpr UINT IDD_DELETE = 107;
constexpr int IDC_LIST = 102;
constexpr int IDC_YESTOALL = 4;
constexpr DWORD DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD BUTTON_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// LBS_MULTIPLESEL lets each click toggle one entry, and LBS_NOTIFY is what makes the list send
// LBN_SELCHANGE.
const DLGITEMTEMPLATE g_arrDrivesItems[] = {
    {"LISTBOX", "", IDC_LIST,
     BUTTON_STYLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_MULTIPLESEL, 9, 9, 115,
     30},
    {"BUTTON", "OK", IDOK, BUTTON_STYLE | BS_DEFPUSHBUTTON, 131, 9, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, BUTTON_STYLE, 131, 25, 50, 14},
};
const DLGITEMTEMPLATE g_arrDeleteItems[] = {
    {"BUTTON", "&Yes", IDYES, BUTTON_STYLE | BS_DEFPUSHBUTTON, 4, 38, 50, 14},
    {"BUTTON", "&Cancel", IDCANCEL, BUTTON_STYLE, 163, 38, 50, 14},
    {"BUTTON", "&No", IDNO, BUTTON_STYLE, 57, 38, 50, 14},
    {"BUTTON", "Yes To &All", IDC_YESTOALL, BUTTON_STYLE, 110, 38, 50, 14},
};
const DIALOGRESOURCE g_arrDialogs[] = {
    {IDD_DRIVES,
     {DIALOG_STYLE, "Select Drives", "MS Sans Serif", 8, 0, 0, 185, 44, g_arrDrivesItems}},
    {IDD_DELETE,
     {DIALOG_STYLE, "Delete File", "MS Sans Serif", 8, 0, 0, 217, 58, g_arrDeleteItems}},
};
const RESOURCEMODULE g_module{{}, {}, {}, g_arrDialogs};

// A fixed set of drives c, d and e keeps the tests independent of the host. The directory reader
// only reports failure, since the dialog asks for drives alone.
const DIRLISTSOURCE g_drives{[] { return std::string("cde"); },
                             [](LPCSTR, BYTE, BOOL, std::vector<DIRLISTENTRY>&) { return FALSE; }};

// Each handler ends the dialog with its button's id, which DoModal then returns. IDCANCEL has no
// entry in the map, so Cancel, Escape and the close box fall to CDialog.
class CAnswerDlg : public CDialog {
public:
    CAnswerDlg() : CDialog(IDD_DELETE) {}

protected:
    void OnYes() { EndDialog(IDYES); }
    void OnNo() { EndDialog(IDNO); }
    void OnYesToAll() { EndDialog(IDC_YESTOALL); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAnswerDlg, CDialog)
ON_COMMAND(IDYES, OnYes)
ON_BN_CLICKED(IDC_YESTOALL, OnYesToAll)
ON_COMMAND(IDNO, OnNo)
END_MESSAGE_MAP()

// Picks drives the way the program's drive dialog does: the letters of the selected entries.
class CDrivesDlg : public CDialog {
public:
    CDrivesDlg() : CDialog(IDD_DRIVES) {}

    CListBox m_listDrives;
    std::string m_strDrives;
    int m_nSelChanges = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_LIST, m_listDrives); }
    BOOL OnInitDialog() override {
        // The base call runs the data exchange that attaches m_listDrives to its control, so it
        // has to come before Dir, which needs the window.
        CDialog::OnInitDialog();
        m_listDrives.Dir(DDL_DRIVES, "");
        return TRUE;
    }
    // Reads the selection while the dialog is still open, then lets the base class end it. An
    // entry reads [-d-], so index 2 is the drive letter and adds d and a newline. With nothing
    // selected the array is empty and the string stays as it was. The count needs a
    // multiple-selection list: in Win32 a single-selection one answers -1.
    void OnOK() override {
        std::vector<int> arrIndices(static_cast<std::size_t>(m_listDrives.GetSelCount()));
        m_listDrives.GetSelItems(static_cast<int>(arrIndices.size()), arrIndices.data());
        for (int nIndex : arrIndices) {
            CString strEntry;
            m_listDrives.GetText(nIndex, strEntry);
            m_strDrives += std::string(1, strEntry[2]) + "\n";
        }
        CDialog::OnOK();
    }
    void OnSelChange() { ++m_nSelChanges; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDrivesDlg, CDialog)
ON_LBN_SELCHANGE(IDC_LIST, OnSelChange)
END_MESSAGE_MAP()

class AfxDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterResourceModule(&g_module);
        SetDirListSource(&g_drives);
    }
    // Both registrations are global, so they are cleared to keep one test's resources from
    // reaching the next.
    void TearDown() override {
        RegisterResourceModule(nullptr);
        SetDirListSource(nullptr);
    }
};

struct CAnswerCase {
    const char* m_pszName;
    CModalDriver::Step m_step;
    int m_nExpected;
};

TEST_F(AfxDialogTest, ButtonsKeysAndTheCloseBoxReachTheDialogsMessageMap) {
    const std::vector<CAnswerCase> arrCases = {
        {"Enter presses the default Yes", [] { PressKey(Qt::Key_Return); }, IDYES},
        {"a click on No", [] { ClickButton("&No"); }, IDNO},
        {"a click on Yes To All", [] { ClickButton("Yes To &All"); }, IDC_YESTOALL},
        {"Cancel is the framework's", [] { ClickButton("&Cancel"); }, IDCANCEL},
        {"Escape", [] { PressKey(Qt::Key_Escape); }, IDCANCEL},
        {"the close box", [] { QApplication::activeWindow()->close(); }, IDCANCEL},
    };
    for (const CAnswerCase& row : arrCases) {
        SCOPED_TRACE(row.m_pszName);
        // The driver must exist before DoModal, which does not return until the dialog ends; the
        // step acts while that call is running.
        CModalDriver driver({row.m_step});
        CAnswerDlg dlg;
        EXPECT_EQ(dlg.DoModal(), row.m_nExpected);
        EXPECT_EQ(dlg.m_hWnd, nullptr) << "the object lets go of its window when it goes";
        EXPECT_FALSE(driver.WatchdogFired());
    }
}

// Goes from the focused control to its parent, the dialog, so a control of the open dialog must
// have the focus.
QListWidget* DriveList() {
    return HostClientWidget(GetDlgItem(GetParent(GetFocus()), IDC_LIST))->findChild<QListWidget*>();
}

void ClickDrive(int nIndex) {
    QListWidget* pList = DriveList();
    // Item rectangles are relative to the viewport, so the click goes to the viewport, not to the
    // list widget.
    ClickAt(pList->viewport(), pList->visualItemRect(pList->item(nIndex)).center());
}

TEST_F(AfxDialogTest, DataExchangeAttachesTheListBoxAndOkReadsTheSelection) {
    CDrivesDlg dlg;
    std::vector<std::string> arrEntries;
    // The entries are read in the first step because the list is only filled once DoModal has
    // created the dialog.
    CModalDriver driver({[&] {
                             for (int i = 0; i < dlg.m_listDrives.GetCount(); ++i) {
                                 CString strEntry;
                                 dlg.m_listDrives.GetText(i, strEntry);
                                 arrEntries.emplace_back(strEntry);
                             }
                             ClickDrive(2);
                         },
                         [] { ClickDrive(1); }, [] { PressKey(Qt::Key_Return); }});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(arrEntries, (std::vector<std::string>{"[-c-]", "[-d-]", "[-e-]"}));
    // Entries 2 and 1 are clicked in that order, but GetSelItems gives 1, 2, hence d before e.
    EXPECT_EQ(dlg.m_strDrives, "d\ne\n") << "letters in list order, whatever the click order";
    EXPECT_EQ(dlg.m_nSelChanges, 2);
}

TEST_F(AfxDialogTest, CancelLeavesTheDataAlone) {
    CDrivesDlg dlg;
    // Entry 0 is selected when Escape arrives, yet OnOK, the one place that writes m_strDrives,
    // does not run.
    CModalDriver driver({[] { ClickDrive(0); }, [] { PressKey(Qt::Key_Escape); }});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_strDrives, "");
}

TEST_F(AfxDialogTest, AMissingTemplateFailsAtOnce) {
    CDialog dlg(999);
    // No template has id 999; -1 sets this failure apart from the button ids DoModal otherwise
    // returns.
    EXPECT_EQ(dlg.DoModal(), -1);
}

TEST_F(AfxDialogTest, AfxMessageBoxShowsTheApplicationTitleAndKeepsItsHelpId) {
    CWinApp app("Twinscan");
    app.SetNamesFromModule("/opt/twinscan");
    QString strCaption;
    UINT nHelpId = 0;
    // Title and help id are taken while the box is open, because the id is back at 0 once it has
    // closed.
    CModalDriver driver({[&] {
        strCaption = QApplication::activeWindow()->windowTitle();
        nHelpId = AfxGetMessageBoxHelpId();
        ClickButton("Cancel");
    }});
    EXPECT_EQ(AfxMessageBox("Failed to launch help.", MB_OKCANCEL | MB_ICONEXCLAMATION, 61703),
              IDCANCEL);
    EXPECT_EQ(strCaption.toStdString(), "Twinscan");
    EXPECT_EQ(nHelpId, 61703u);
    EXPECT_EQ(AfxGetMessageBoxHelpId(), 0u);
}

} // namespace
