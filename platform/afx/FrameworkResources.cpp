#include "afx/FrameworkResources.h"

#include "afx/AfxRes.h"
#include "afx/FrameworkStrings.h"
#include "win/Controls.h"
#include "win/Dialog.h"

namespace {

// SS_NOPREFIX shows an ampersand in a document or printer name as it is, instead of underlining
// the letter after it.
constexpr DWORD CENTERED_TEXT = DWORD{WS_CHILD} | DWORD{WS_VISIBLE} | SS_CENTER | SS_NOPREFIX;

// The document, printer and port lines are filled in when printing starts, the page line
// before each page.
const DLGITEMTEMPLATE kPrintItems[] = {
    {"STATIC", "Printing", IDC_STATIC, CENTERED_TEXT, 0, 9, 133, 8},
    {"STATIC", "", AFX_IDC_PRINT_DOCNAME, CENTERED_TEXT, 0, 19, 133, 8},
    {"STATIC", "on the", IDC_STATIC, CENTERED_TEXT, 0, 29, 133, 8},
    {"STATIC", "", AFX_IDC_PRINT_PRINTERNAME, CENTERED_TEXT, 0, 39, 133, 8},
    {"STATIC", "", AFX_IDC_PRINT_PORTNAME, CENTERED_TEXT, 0, 49, 133, 8},
    {"STATIC", "", AFX_IDC_PRINT_PAGENUM, CENTERED_TEXT, 0, 59, 133, 8},
    {"BUTTON", "Cancel", IDCANCEL,
     DWORD{WS_CHILD} | DWORD{WS_VISIBLE} | WS_TABSTOP | BS_DEFPUSHBUTTON, 46, 74, 40, 14},
};

// DS_SETFONT is needed for the font named here to take effect. The text items are as wide as the
// dialog, 133 units, so their centered text is centered in the dialog too; widening one means
// widening the other.
const DIALOGRESOURCE kDialogs[] = {
    {AFX_IDD_PRINTDLG,
     {WS_POPUP | DWORD{WS_CAPTION} | DWORD{WS_SYSMENU} | DS_MODALFRAME | DS_SETFONT, "Printing",
      "MS Sans Serif", 8, 40, 40, 133, 94, kPrintItems}},
};

} // namespace

const RESOURCEMODULE& AfxFrameworkResources() {
    static const RESOURCEMODULE module{AfxFrameworkStrings(), {}, {}, kDialogs};
    return module;
}
