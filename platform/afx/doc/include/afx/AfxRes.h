// The framework's standard resource ids: the commands its own handlers serve, the control ids
// of its bars and panes, its dialogs and the strings it loads. A program's resource header
// includes this one and adds its own ids below 0xE000. The framework's own resources hold the
// texts of its messages (afx/FrameworkStrings.h) and its dialogs (the window part's
// afx/FrameworkResources.h); a program gives the titles and command prompts.
#pragma once

#include "core/Types.h"

enum : UINT {
    ID_SEPARATOR = 0,

    ID_FILE_NEW = 0xE100,
    ID_FILE_OPEN = 0xE101,
    ID_FILE_CLOSE = 0xE102,
    ID_FILE_SAVE = 0xE103,
    ID_FILE_SAVE_AS = 0xE104,
    ID_FILE_PRINT_SETUP = 0xE106,
    ID_FILE_PRINT = 0xE107,
    ID_FILE_PRINT_PREVIEW = 0xE108,
    ID_FILE_MRU_FILE1 = 0xE110,
    ID_FILE_MRU_FILE2 = 0xE111,
    ID_FILE_MRU_FILE3 = 0xE112,
    ID_FILE_MRU_FILE4 = 0xE113,

    ID_EDIT_COPY = 0xE122,
    ID_EDIT_CUT = 0xE123,
    ID_EDIT_PASTE = 0xE125,
    ID_EDIT_UNDO = 0xE12B,

    ID_APP_ABOUT = 0xE140,
    ID_APP_EXIT = 0xE141,
    ID_HELP_INDEX = 0xE142,
    ID_HELP_USING = 0xE143,
    ID_CONTEXT_HELP = 0xE144,
    ID_HELP = 0xE145,
    ID_DEFAULT_HELP = 0xE146,

    ID_NEXT_PANE = 0xE150,
    ID_PREV_PANE = 0xE151,

    ID_INDICATOR_CAPS = 0xE701,
    ID_INDICATOR_NUM = 0xE702,
    ID_INDICATOR_SCRL = 0xE703,

    ID_VIEW_TOOLBAR = 0xE800,
    ID_VIEW_STATUS_BAR = 0xE801,

    AFX_IDW_TOOLBAR = 0xE800,
    AFX_IDW_STATUS_BAR = 0xE801,
    AFX_IDW_PANE_FIRST = 0xE900,
};

enum : UINT {
    AFX_IDS_APP_TITLE = 0xE000,
    AFX_IDS_IDLEMESSAGE = 0xE001,
    AFX_IDS_HELPMODEMESSAGE = 0xE002,

    // A system command's prompt is AFX_IDS_SCFIRST + (command - 0xF000) / 16.
    AFX_IDS_SCFIRST = 0xEF00,
    AFX_IDS_SCSIZE = 0xEF00,
    AFX_IDS_SCMOVE = 0xEF01,
    AFX_IDS_SCMINIMIZE = 0xEF02,
    AFX_IDS_SCMAXIMIZE = 0xEF03,
    AFX_IDS_SCCLOSE = 0xEF06,
    AFX_IDS_SCRESTORE = 0xEF12,
    AFX_IDS_SCTASKLIST = 0xEF13,

    // The file dialogs' titles and their one file type.
    AFX_IDS_OPENFILE = 0xF000,
    AFX_IDS_SAVEFILE = 0xF001,
    AFX_IDS_ALLFILTER = 0xF002,
    AFX_IDS_UNTITLED = 0xF003,
    // The printing status dialog's port line, "on %1" over the port's name, and its page
    // line, "Page %u" over the page number.
    AFX_IDS_PRINTONPORT = 0xF040,
    AFX_IDS_PRINTPAGENUM = 0xF041,
    AFX_IDP_INVALID_FILENAME = 0xF100,
    AFX_IDP_FAILED_TO_OPEN_DOC = 0xF101,
    AFX_IDP_FAILED_TO_SAVE_DOC = 0xF102,
    AFX_IDP_FAILED_TO_CREATE_DOC = 0xF104,
    AFX_IDP_FAILED_TO_LAUNCH_HELP = 0xF107,
    AFX_IDP_FAILED_TO_START_PRINT = 0xF108,
    AFX_IDP_INTERNAL_FAILURE = 0xF109,
    AFX_IDP_FAILED_MEMORY_ALLOC = 0xF10A,
    // A failed save or open; "%1" stands for the file's path.
    AFX_IDP_FAILED_INVALID_FORMAT = 0xF120,
    AFX_IDP_FAILED_INVALID_PATH = 0xF121,
    AFX_IDP_FAILED_DISK_FULL = 0xF122,
    AFX_IDP_FAILED_ACCESS_READ = 0xF123,
    AFX_IDP_FAILED_ACCESS_WRITE = 0xF124,
    AFX_IDP_FAILED_IO_ERROR_READ = 0xF125,
    AFX_IDP_FAILED_IO_ERROR_WRITE = 0xF126,
    // No string: the help id of "Unexpected file format." when a save fails, which says
    // something else of the file than the same message after an open.
    AFX_IDH_FAILED_INVALID_FORMAT_SAVING = 0xF127,
};

// The common file dialogs; their help contexts are HID_BASE_RESOURCE plus these.
enum : UINT {
    AFX_IDD_FILEOPEN = 28676,
    AFX_IDD_FILESAVE = 28677,
};

// The system's Print and Print Setup dialogs; their help contexts are HID_BASE_RESOURCE
// plus these.
enum : UINT { AFX_IDD_PRINT = 28678, AFX_IDD_PRINTSETUP = 28679 };

// The printing status dialog and its controls.
enum : UINT {
    AFX_IDD_PRINTDLG = 30722,
    AFX_IDC_PRINT_DOCNAME = 0xE040,
    AFX_IDC_PRINT_PRINTERNAME = 0xE041,
    AFX_IDC_PRINT_PORTNAME = 0xE042,
    AFX_IDC_PRINT_PAGENUM = 0xE043,
};

// The help cursor, an arrow with a question mark, among the cursor images.
enum : UINT { AFX_IDC_CONTEXTHELP = 0x7901 };

// Help contexts: the base of each kind plus its id. A command's id goes on HID_BASE_COMMAND,
// a dialog's template id (and the main frame's resource id) on HID_BASE_RESOURCE, a message
// box's string id on HID_BASE_PROMPT, a bar's control id on HID_BASE_CONTROL, and a
// non-client part's hit-test code on HID_BASE_NCAREAS.
inline constexpr DWORD HID_BASE_COMMAND = 0x10000;
inline constexpr DWORD HID_BASE_RESOURCE = 0x20000;
inline constexpr DWORD HID_BASE_PROMPT = 0x30000;
inline constexpr DWORD HID_BASE_NCAREAS = 0x40000;
inline constexpr DWORD HID_BASE_CONTROL = 0x50000;
