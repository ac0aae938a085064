// The framework's dialog box: a CWnd over a dialog made by the window system's dialog manager
// from the template with the object's id in the program's resources.
//
// The dialog's messages reach the object's message map like any window's: a control's
// WM_COMMAND arrives as that control's command (ON_COMMAND, ON_BN_CLICKED), and what the map
// leaves gets the dialog manager's default handling (DefDlgProc). OK and Cancel, from their
// buttons, Enter, Escape or the close box, run the virtual OnOK and OnCancel, which end the
// dialog; OnOK first takes the controls' data back through DoDataExchange.
#pragma once

#include "afx/AfxRes.h"
#include "afx/Wnd.h"
#include "win/Controls.h"
#include "win/Dialog.h"

class CDialog;

// The state one data exchange works with: the dialog, and the direction of the exchange.
class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate; // TRUE: from the controls into the members
    CDialog* m_pDlgWnd;
};

// Attaches rControl to the dialog's control nIDC, once.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    // pParentWnd nullptr: the application's main window owns the dialog.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog modally: the value given to EndDialog, or -1 when the template is
    // missing or the dialog could not be made.
    virtual int DoModal();
    // Makes the dialog modeless and leaves it hidden; FALSE when the template is missing or
    // the dialog could not be made. The caller's loop passes its messages through
    // IsDialogMessage and ends it with DestroyWindow.
    BOOL Create();
    // Called when the dialog's controls exist; TRUE puts the focus on the first tab stop.
    // The framework's version fills the controls through DoDataExchange.
    virtual BOOL OnInitDialog();
    void EndDialog(int nResult);
    // FALSE fills the controls from the members, TRUE takes the members from the controls.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // The help context of F1 in this dialog is HID_BASE_RESOURCE + m_nIDHelp.
    UINT m_nIDHelp;

protected:
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The owner's window: the parent given, else the main window.
    HWND OwnerWindow() const;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    friend BOOL AfxDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// Asks the help engine for the topic of a dialog, HID_BASE_RESOURCE + nIDHelp: what F1 in the
// program's dialogs does, and the Help button of a common dialog.
void AfxDialogHelp(UINT nIDHelp);
// What F1 in a dialog or a message box does: the dialog's topic, the message box's string's
// topic, or for a box without one the help index.
void AfxDialogHelpHook(HWND hDlg);

// The dialog procedure of every CDialog.
BOOL AfxDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
