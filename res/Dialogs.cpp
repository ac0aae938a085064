#include "res/ProgramResources.h"

#include "res/Resource.h"
#include "win/Controls.h"
#include "win/Dialog.h"
#include "win/DialogTemplate.h"
#include "win/ListBox.h"

namespace {

constexpr DWORD MODAL_DIALOG =
    WS_POPUP | DWORD{WS_CAPTION} | DWORD{WS_SYSMENU} | DS_MODALFRAME | DS_SETFONT;

const DLGITEMTEMPLATE kAboutItems[] = {
    {"STATIC", "#2", IDC_STATIC, DWORD{WS_CHILD} | DWORD{WS_VISIBLE} | SS_ICON, 11, 17, 18, 20},
    {"STATIC", "RARUDUR Version 2.0", IDC_STATIC, DWORD{WS_CHILD} | DWORD{WS_VISIBLE} | SS_LEFT, 40,
     10, 119, 8},
    {"BUTTON", "OK", IDOK,
     DWORD{WS_CHILD} | DWORD{WS_VISIBLE} | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 176, 6, 32,
     14},
};

const DLGITEMTEMPLATE kSelectDrivesItems[] = {
    {"LISTBOX", "", IDC_DRIVE_LIST,
     DWORD{WS_CHILD} | DWORD{WS_VISIBLE} | DWORD{WS_BORDER} | DWORD{WS_VSCROLL} | WS_TABSTOP |
         LBS_NOTIFY | LBS_SORT | LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT,
     9, 9, 115, 30},
    {"BUTTON", "OK", IDOK, DWORD{WS_CHILD} | DWORD{WS_VISIBLE} | WS_TABSTOP | BS_DEFPUSHBUTTON, 131,
     9, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, DWORD{WS_CHILD} | DWORD{WS_VISIBLE} | WS_TABSTOP | BS_PUSHBUTTON,
     131, 25, 50, 14},
};

const DIALOGRESOURCE kDialogs[] = {
    {IDD_ABOUTBOX,
     {MODAL_DIALOG, "About Twinscan 2.0", "MS Sans Serif", 8, 34, 22, 217, 55, kAboutItems}},
    {IDD_SELECT_DRIVES,
     {MODAL_DIALOG, "Select Drives", "MS Sans Serif", 8, 20, 20, 185, 44, kSelectDrivesItems}},
};

} // namespace

std::span<const DIALOGRESOURCE> Dialogs() {
    return kDialogs;
}
