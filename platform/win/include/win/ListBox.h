// List boxes: child windows of the window class "LISTBOX", shown by a Qt list widget.
//
// The box keeps its entries and their selection itself and answers the LB_ messages from
// that record; the widget only shows it. Clicks and keys reach the box as queued messages:
// a click selects the entry under the mouse (LBS_MULTIPLESEL: toggles it), Up, Down, Home,
// End, Page Up and Page Down move the caret (and in a single-selection box the selection),
// and the space bar toggles the entry at the caret of a multiple-selection box. With
// LBS_NOTIFY the parent hears of every change the user makes (LBN_SELCHANGE) and of double
// clicks (LBN_DBLCLK).
#pragma once

#include "win/WinTypes.h"

#include <string>
#include <vector>

inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;

// wParam and lParam as the window system gives them: an index in wParam, a text (LPCSTR,
// or LPSTR receiving one) in lParam. LB_SETSEL takes the state in wParam and the index in
// lParam (-1: every entry); LB_GETSELITEMS fills the int array in lParam with at most wParam
// indices in ascending order and answers how many it wrote. LB_FINDSTRINGEXACT searches,
// ignoring case, from the entry after wParam (-1: from the first) round to the entry itself.
// LB_INSERTSTRING never sorts (index -1 appends). An index out of range answers LB_ERR.
enum : UINT {
    LB_ADDSTRING = 0x0180,
    LB_INSERTSTRING = 0x0181,
    LB_DELETESTRING = 0x0182,
    LB_RESETCONTENT = 0x0184,
    LB_SETSEL = 0x0185,
    LB_SETCURSEL = 0x0186,
    LB_GETSEL = 0x0187,
    LB_GETCURSEL = 0x0188,
    LB_GETTEXT = 0x0189,
    LB_GETTEXTLEN = 0x018A,
    LB_GETCOUNT = 0x018B,
    LB_DIR = 0x018D,
    LB_GETSELCOUNT = 0x0190,
    LB_GETSELITEMS = 0x0191,
    LB_SETCARETINDEX = 0x019E,
    LB_GETCARETINDEX = 0x019F,
    LB_FINDSTRINGEXACT = 0x01A2,
};

enum : LRESULT { LB_ERR = -1, LB_ERRSPACE = -2 };

enum : WORD { LBN_SELCHANGE = 1, LBN_DBLCLK = 2 };

// LB_DIR's wParam: DOS attribute bits of the files to list, and these flags.
enum : UINT {
    DDL_READWRITE = 0x0000,
    DDL_READONLY = 0x0001,
    DDL_HIDDEN = 0x0002,
    DDL_SYSTEM = 0x0004,
    DDL_DIRECTORY = 0x0010,
    DDL_ARCHIVE = 0x0020,
    DDL_DRIVES = 0x4000,
    DDL_EXCLUSIVE = 0x8000,
};

struct DIRLISTENTRY {
    std::string strName;
    BYTE nAttributes; // DOS attributes; 0x10 marks a directory
};

// Where LB_DIR finds drives and directory entries: the window system does not reach the disks
// itself, the program hands it its file services at start-up.
struct DIRLISTSOURCE {
    // The letters of the drives the system knows, in lower case and in letter order.
    std::string (*pfnGetDriveLetters)();
    // The entries lpszFileSpec (a DOS pattern such as "c:\*.*") matches, as DOS find first
    // and find next give them for the attribute byte nAttributes (8 alone: the volume label,
    // in its 8.3 form); bExclusive leaves out entries without one of those attributes. FALSE
    // when the drive or directory cannot be read.
    BOOL(*pfnListEntries)
    (LPCSTR lpszFileSpec, BYTE nAttributes, BOOL bExclusive, std::vector<DIRLISTENTRY>& arrEntries);
};

// LB_DIR (lParam the pattern) adds the matching entries, directories as "[name]", and with
// DDL_DRIVES one "[-x-]" per drive; it answers the index of the last entry added, or LB_ERR
// when nothing could be added (also while no source is set). nullptr removes the source;
// the source must outlive its registration.
void SetDirListSource(const DIRLISTSOURCE* pSource);
