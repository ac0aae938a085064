#include "res/ProgramResources.h"

#include "res/Resource.h"
#include "res/Version.h"
#include "win/Controls.h"
#include "win/Dialog.h"
#include "win/DialogTemplate.h"
#include "win/ListBox.h"

namespace {

constexpr DWORD MODAL_DIALOG =
    WS_POPUP | DWORD{WS_CAPTION} | DWORD{WS_SYSMENU} | DS_MODALFRAME | DS_SETFONT;

const DLGITEMTEMPLATE ABOUT_ITEMS[] = {
    {"STATIC", "#2", IDC_STATIC, DWORD{WS_CHILD} | DWORD{WS_VISIBLE} | SS_ICON, 11, 17, 18, 20},
    {"STATIC", "RARUDUR Version " TWINSCAN_VERSION, IDC_STATIC,
     DWORD{WS_CHILD} | DWORD{WS_VISIBLE} | SS_LEFT, 40, 10, 119, 8},
    {"BUTTON", "OK", IDOK,
     DWORD{WS_CHILD} | DWORD{WS_VISIBLE} | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 176, 6, 32,
     14},
};

const DLGITEMTEMPLATE SELECT_DRIVES_ITEMS[] = {
    {"LISTBOX", "", IDC_DRIVE_LIST,
     DWORD{WS_CHILD} | DWORD{WS_VISIBLE} | DWORD{WS_BORDER} | DWORD{WS_VSCROLL} | WS_TABSTOP |
         LBS_NOTIFY | LBS_SORT | LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT,
     9, 9, 115, 30},
    {"BUTTON", "OK", IDOK, DWORD{WS_CHILD} | DWORD{WS_VISIBLE} | WS_TABSTOP | BS_DEFPUSHBUTTON, 131,
     9, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, DWORD{WS_CHILD} | DWORD{WS_VISIBLE} | WS_TABSTOP | BS_PUSHBUTTON,
     131, 25, 50, 14},
};

constexpr DWORD BUTTON = DWORD{WS_CHILD} | DWORD{WS_VISIBLE} | WS_TABSTOP;

// Left to right Yes, No, Yes To All, Cancel; the tab order is Yes, Cancel, No, Yes To All.
const DLGITEMTEMPLATE DELETE_FILE_ITEMS[] = {
    {"BUTTON", "&Yes", IDYES, BUTTON | BS_DEFPUSHBUTTON, 4, 38, 50, 14},
    {"BUTTON", "&Cancel", IDCANCEL, BUTTON | BS_PUSHBUTTON, 163, 38, 50, 14},
    {"BUTTON", "&No", IDNO, BUTTON | BS_PUSHBUTTON, 57, 38, 50, 14},
    {"BUTTON", "Yes To &All", IDC_YES_TO_ALL, BUTTON | BS_PUSHBUTTON, 110, 38, 50, 14},
    {"STATIC", "Delete File:", IDC_STATIC, DWORD{WS_CHILD} | DWORD{WS_VISIBLE} | WS_GROUP | SS_LEFT,
     5, 10, 39, 8},
    {"STATIC", "", IDC_DELETE_NAME, DWORD{WS_CHILD} | DWORD{WS_VISIBLE} | SS_LEFT | SS_NOPREFIX, 11,
     20, 204, 11},
    // The file's host path, shown only where the DOS path does not say it (an alias on the way,
    // a drive root elsewhere): under the DOS path, wrapped over as many lines as it takes; the
    // dialog makes room for them above its buttons.
    {"STATIC", "", IDC_DELETE_HOST, DWORD{WS_CHILD} | SS_EDITCONTROL | SS_NOPREFIX, 11, 29, 204, 8},
    // Shown only where the drive cannot prove that the file is the one listed: under the lines
    // above it, as many as it takes.
    {"STATIC", "This drive cannot tell a file from a copy of it with the same size and time.",
     IDC_DELETE_COPY_PASSES, DWORD{WS_CHILD} | SS_EDITCONTROL | SS_NOPREFIX, 11, 29, 204, 8},
};

const DIALOGRESOURCE DIALOGS[] = {
    {IDD_ABOUTBOX,
     {MODAL_DIALOG, "About Twinscan " TWINSCAN_VERSION, "MS Sans Serif", 8, 34, 22, 217, 55,
      ABOUT_ITEMS}},
    {IDD_DELETE_FILE,
     {MODAL_DIALOG, "Delete File", "MS Sans Serif", 8, 20, 20, 217, 58, DELETE_FILE_ITEMS}},
    {IDD_SELECT_DRIVES,
     {MODAL_DIALOG, "Select Drives", "MS Sans Serif", 8, 20, 20, 185, 44, SELECT_DRIVES_ITEMS}},
};

} // namespace

std::span<const DIALOGRESOURCE> Dialogs() {
    return DIALOGS;
}
