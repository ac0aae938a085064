#include "win/MessageBox.h"

#include "QtControls.h"
#include "WindowHost.h"
#include "win/Controls.h"
#include "win/Dialog.h"
#include "win/DialogTemplate.h"
#include "win/Sound.h"
#include "win/WindowDisplay.h"

#include <algorithm>
#include <vector>

namespace {

constexpr LPCSTR FACE_NAME = "MS Sans Serif";
constexpr WORD POINT_SIZE = 8;

// The layout, in dialog units.
constexpr int MARGIN = 8;
constexpr int BUTTON_WIDTH = 40;
constexpr int BUTTON_HEIGHT = 14;
constexpr int BUTTON_GAP = 6;
constexpr int ICON_PIXELS = 32;
// Longer lines wrap, at about sixty average characters.
constexpr int MAX_TEXT_CHARS = 60;
// The details, when shown: below the buttons, as wide as the box, about eight lines high.
constexpr int DETAILS_BUTTON_WIDTH = 64;
constexpr int DETAILS_HEIGHT = 72;
constexpr int ID_DETAILS_BUTTON = 0x7F00;
constexpr int ID_DETAILS_TEXT = 0x7F01;
constexpr LPCSTR SHOW_DETAILS = "Show &Details...";
constexpr LPCSTR HIDE_DETAILS = "Hide &Details...";

// The order is both the left-to-right order on screen and the order in which MB_DEFMASK counts.
// MB_OK and unknown types take the default case, so the list is never empty; the clamp of the
// default button's index relies on that.
std::vector<int> ButtonIds(UINT nType) {
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

LPCSTR ButtonText(int nID) {
    switch (nID) {
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "&Abort";
    case IDRETRY:
        return "&Retry";
    case IDIGNORE:
        return "&Ignore";
    case IDYES:
        return "&Yes";
    case IDNO:
        return "&No";
    default:
        return "OK";
    }
}

// The icon static's text: the name of a system icon.
LPCSTR IconName(UINT nType) {
    switch (nType & MB_ICONMASK) {
    case MB_ICONHAND:
        return "#32513";
    case MB_ICONQUESTION:
        return "#32514";
    case MB_ICONEXCLAMATION:
        return "#32515";
    case MB_ICONASTERISK:
        return "#32516";
    default:
        return nullptr;
    }
}

// Rounds up, so that a control is not a fraction of a unit too small: 32 pixels at a base width of
// 6 are 128 / 6, which gives 22 and not 21. Holds for numerators from zero up and positive
// denominators.
short CeilDiv(LONG nNumerator, LONG nDenominator) {
    return static_cast<short>((nNumerator + nDenominator - 1) / nDenominator);
}

// The box grows to show the details below its buttons and shrinks again to hide them.
void ToggleDetails(HWND hDlg) {
    const HWND hWndDetails = GetDlgItem(hDlg, ID_DETAILS_TEXT);
    const bool bShow = !IsWindowVisible(hWndDetails);
    RECT rcMargin{0, 0, 0, MARGIN};
    MapDialogRect(hDlg, &rcMargin);
    RECT rcBottom;
    GetWindowRect(bShow ? hWndDetails : GetDlgItem(hDlg, ID_DETAILS_BUTTON), &rcBottom);
    RECT rcBox;
    GetWindowRect(hDlg, &rcBox);
    MoveWindow(hDlg, rcBox.left, rcBox.top, rcBox.right - rcBox.left,
               rcBottom.bottom + rcMargin.bottom, TRUE);
    ShowWindow(hWndDetails, bShow ? SW_SHOW : SW_HIDE);
    SetDlgItemText(hDlg, ID_DETAILS_BUTTON, bShow ? HIDE_DETAILS : SHOW_DETAILS);
}

// Escape and the close box arrive as IDCANCEL: they end a box that can be cancelled, and an
// OK box with its only answer.
BOOL MessageBoxProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetFocus(GetDlgItem(hDlg, static_cast<int>(lParam)));
        return FALSE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    const int nID = LOWORD(static_cast<DWORD>(wParam));
    if (nID == ID_DETAILS_BUTTON) {
        ToggleDetails(hDlg);
        return TRUE;
    }
    if (GetDlgItem(hDlg, nID))
        EndDialog(hDlg, nID);
    else if (nID == IDCANCEL && GetDlgItem(hDlg, IDOK))
        EndDialog(hDlg, IDOK);
    return TRUE;
}

} // namespace

int MessageBox(HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    return MessageBoxWithDetails(hWndOwner, lpszText, nullptr, lpszCaption, nType);
}

int MessageBoxWithDetails(HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszDetails, LPCSTR lpszCaption,
                          UINT nType) {
    const SIZE base = DialogBaseUnits(FACE_NAME, POINT_SIZE);
    const SIZE sizeText = MeasureDialogText(FACE_NAME, POINT_SIZE, lpszText ? lpszText : "",
                                            MAX_TEXT_CHARS * base.cx);
    const short cxText = static_cast<short>(CeilDiv(sizeText.cx * 4, base.cx) + 2);
    const short cyText = CeilDiv(sizeText.cy * 8, base.cy);
    LPCSTR lpszIcon = IconName(nType);
    const short cxIcon = lpszIcon ? CeilDiv(ICON_PIXELS * 4, base.cx) : 0;
    const short cyIcon = lpszIcon ? CeilDiv(ICON_PIXELS * 8, base.cy) : 0;

    std::vector<DLGITEMTEMPLATE> arrItems;
    if (lpszIcon)
        arrItems.push_back(
            {"STATIC", lpszIcon, IDC_STATIC, SS_ICON | WS_VISIBLE, MARGIN, MARGIN, cxIcon, cyIcon});
    const short xText = static_cast<short>(lpszIcon ? 2 * MARGIN + cxIcon : MARGIN);
    const short yText = static_cast<short>(MARGIN + std::max(0, (cyIcon - cyText) / 2));
    arrItems.push_back({"STATIC", lpszText, IDC_STATIC,
                        SS_LEFT | SS_NOPREFIX | WS_VISIBLE | WS_GROUP, xText, yText, cxText,
                        cyText});

    const std::vector<int> arrIDs = ButtonIds(nType);
    const std::size_t nDefault =
        std::min<std::size_t>((nType & MB_DEFMASK) >> 8, arrIDs.size() - 1);
    const bool bDetails = lpszDetails && *lpszDetails;
    const int nButtons = static_cast<int>(arrIDs.size());
    const int cxButtons = nButtons * BUTTON_WIDTH + (nButtons - 1) * BUTTON_GAP +
                          (bDetails ? BUTTON_GAP + DETAILS_BUTTON_WIDTH : 0);
    LPCSTR lpszTitle = lpszCaption ? lpszCaption : "Error";
    const short cxDialog =
        static_cast<short>(std::max({xText + cxText + MARGIN, cxButtons + 2 * MARGIN,
                                     int{CeilDiv(CaptionWidth(lpszTitle) * 4, base.cx)}}));
    const short yButtons = static_cast<short>(std::max(yText + cyText, MARGIN + cyIcon) + MARGIN);
    for (std::size_t i = 0; i < arrIDs.size(); ++i) {
        const DWORD dwStyle = (i == nDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_VISIBLE |
                              WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
        const int x =
            (cxDialog - cxButtons) / 2 + static_cast<int>(i) * (BUTTON_WIDTH + BUTTON_GAP);
        arrItems.push_back({"BUTTON", ButtonText(arrIDs[i]), arrIDs[i], dwStyle,
                            static_cast<short>(x), yButtons, BUTTON_WIDTH, BUTTON_HEIGHT});
    }
    if (bDetails) {
        const int x = (cxDialog + cxButtons) / 2 - DETAILS_BUTTON_WIDTH;
        arrItems.push_back({"BUTTON", SHOW_DETAILS, ID_DETAILS_BUTTON,
                            BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, static_cast<short>(x),
                            yButtons, DETAILS_BUTTON_WIDTH, BUTTON_HEIGHT});
        // Hidden until the button shows it, below the box's first height.
        arrItems.push_back({"EDIT", lpszDetails, ID_DETAILS_TEXT,
                            ES_MULTILINE | ES_READONLY | WS_TABSTOP, MARGIN,
                            static_cast<short>(yButtons + BUTTON_HEIGHT + MARGIN),
                            static_cast<short>(cxDialog - 2 * MARGIN), DETAILS_HEIGHT});
    }
    const DLGTEMPLATE dialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                             lpszTitle,
                             FACE_NAME,
                             POINT_SIZE,
                             0,
                             0,
                             cxDialog,
                             static_cast<short>(yButtons + BUTTON_HEIGHT + MARGIN),
                             arrItems};
    MessageBeep(nType & MB_ICONMASK);
    return DialogBoxIndirectParam(&dialog, hWndOwner, MessageBoxProc, arrIDs[nDefault]);
}
