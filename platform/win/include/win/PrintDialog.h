// The system's Print and Print Setup dialogs, over Qt's print support.
//
// There is one printer setting for the run: the printer (a CUPS queue, or a PDF file), its
// paper size and orientation. It starts as the system's default printer (a PDF file where
// there is none); Print Setup changes it, and so does a printer chosen in the Print dialog,
// and every later Print starts from it. The Print dialog always offers the PDF file among
// the printers: it is a printer here, not a file of raw printer data, so PD_HIDEPRINTTOFILE
// does not hide it. Copies are always left to the printer.
#pragma once

#include "core/String.h"
#include "win/CommonDialogs.h"
#include "win/Gdi.h"
#include "win/WinTypes.h"

enum : DWORD {
    PD_ALLPAGES = 0x00000000,
    PD_SELECTION = 0x00000001,
    PD_PAGENUMS = 0x00000002,
    PD_NOSELECTION = 0x00000004,
    PD_PRINTSETUP = 0x00000040,
    PD_RETURNDC = 0x00000100,
    PD_RETURNDEFAULT = 0x00000400,
    PD_SHOWHELP = 0x00000800,
    PD_ENABLEPRINTHOOK = 0x00001000,
    PD_USEDEVMODECOPIES = 0x00040000,
    PD_HIDEPRINTTOFILE = 0x00100000,
};

using LPPRINTHOOKPROC = UINT (*)(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

struct PRINTDLG {
    HWND hwndOwner = nullptr;
    // With PD_RETURNDC, the printer's device context; the caller deletes it (DeleteDC).
    HDC hDC = nullptr;
    DWORD Flags = 0;
    // The page range offered and chosen; PD_PAGENUMS in Flags when the user chose From-To.
    UINT nFromPage = 0;
    UINT nToPage = 0;
    UINT nMinPage = 0;
    UINT nMaxPage = 0;
    // The chosen printer as the status of a job names it: the printer, and where its output
    // goes (the file of a PDF printer).
    CString strDeviceName;
    CString strPortName;
    // With PD_SHOWHELP and PD_ENABLEPRINTHOOK the dialog has a Help button, and the button
    // (or F1) calls the hook with HELPMSG and this PRINTDLG while the dialog stays open.
    LPARAM lCustData = 0;
    LPPRINTHOOKPROC lpfnHook = nullptr;
};

// PD_PRINTSETUP shows Print Setup, else the Print dialog; PD_RETURNDEFAULT shows nothing and
// answers the current printer. FALSE when the user cancels, or when no dialog can be shown.
BOOL PrintDlg(PRINTDLG* lppd);
