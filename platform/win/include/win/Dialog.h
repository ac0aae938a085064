// The dialog manager: dialog boxes built from templates, their keyboard interface and the
// modal loop.
//
// A dialog is a top-level window whose controls are child windows made from the template's
// items, in tab order. Its dialog procedure sees every message first and answers TRUE for
// what it handled; the rest gets the default handling: WM_CLOSE becomes the command IDCANCEL,
// the commands IDOK and IDCANCEL end the dialog with their id, DM_GETDEFID answers the
// default push button.
//
// A modal dialog disables its owner and runs a nested loop over the program's one message
// queue (GetMessage, IsDialogMessage, TranslateMessage, DispatchMessage) until EndDialog, so
// messages for other windows keep flowing meanwhile. Keys typed into a dialog arrive as key
// messages of the focused control; IsDialogMessage turns Tab and Shift+Tab into focus moves
// through the WS_TABSTOP controls, Enter into the default button's command, Escape into
// IDCANCEL, the space bar on a push button into its click, and F1 into the help hook. A
// character typed alone, while the focused control takes no characters (a list box takes
// them), clicks the push button whose mnemonic it is, as the character with Alt does.
#pragma once

#include "win/DialogTemplate.h"
#include "win/Gdi.h"
#include "win/WinTypes.h"

// wParam is the control that gets the focus when the procedure answers TRUE (the first tab
// stop); lParam is the caller's initialisation value.
enum : UINT {
    WM_GETDLGCODE = 0x0087,
    WM_INITDIALOG = 0x0110,
    DM_GETDEFID = WM_USER + 0,
    DM_SETDEFID = WM_USER + 1,
};

// DM_GETDEFID answers MAKELPARAM(id, DC_HASDEFID), or 0 when there is no default button.
enum : WORD { DC_HASDEFID = 0x534B };

// What a control answers to WM_GETDLGCODE: how the dialog manager treats it.
enum : LRESULT {
    DLGC_WANTARROWS = 0x0001,
    DLGC_WANTTAB = 0x0002,
    DLGC_WANTALLKEYS = 0x0004,
    DLGC_HASSETSEL = 0x0008,
    DLGC_DEFPUSHBUTTON = 0x0010,
    DLGC_UNDEFPUSHBUTTON = 0x0020,
    DLGC_WANTCHARS = 0x0080,
    DLGC_STATIC = 0x0100,
    DLGC_BUTTON = 0x2000,
};

// The end codes of the standard buttons.
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

// Answers TRUE for a message it handled. For WM_INITDIALOG, TRUE asks for the focus on the
// first tab stop; FALSE means the procedure placed the focus itself.
using DLGPROC = BOOL (*)(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the dialog modally: answers the value given to EndDialog, or -1 when the dialog could
// not be made or its loop ended without EndDialog (WM_QUIT, which is posted again, or a queue
// that can never fill because no Qt application runs).
int DialogBoxIndirectParam(const DLGTEMPLATE* lpTemplate, HWND hWndOwner, DLGPROC lpDialogFunc,
                           LPARAM dwInitParam);
// A modeless dialog, shown when the template has WS_VISIBLE; the caller's loop must pass its
// messages through IsDialogMessage and destroy it with DestroyWindow.
HWND CreateDialogIndirectParam(const DLGTEMPLATE* lpTemplate, HWND hWndOwner, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam);
// Ends a modal dialog's loop once the current message is handled; hides a modeless one.
BOOL EndDialog(HWND hDlg, int nResult);
BOOL IsDialogMessage(HWND hDlg, MSG* lpMsg);
// The default handling of a message the dialog procedure left (see above); it does not call
// the dialog procedure again.
LRESULT DefDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpszString);
int GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpszString, int nMaxCount);
LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT message, WPARAM wParam, LPARAM lParam);
// The next (or previous) visible, enabled WS_TABSTOP control after hCtl in tab order, wrapping
// around; the first (last) one for hCtl nullptr; hCtl itself when there is no other.
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
// Converts a rectangle from the dialog's units to pixels.
BOOL MapDialogRect(HWND hDlg, RECT* lpRect);

// The face and text colours of every dialog and message box made from now on; list boxes keep
// white. The defaults are light gray and black.
void SetDialogColors(COLORREF crFace, COLORREF crText);
COLORREF GetDialogFaceColor();

// Called for F1 in any dialog or message box, with the dialog; the framework installs one
// that asks the help engine for the dialog's context. Returns the hook it replaces.
using DIALOGHELPHOOK = void (*)(HWND hDlg);
DIALOGHELPHOOK SetDialogHelpHook(DIALOGHELPHOOK pfnHook);
