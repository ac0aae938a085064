#include "win/Dialog.h"

#include "QtControls.h"
#include "win/Controls.h"
#include "win/Keyboard.h"
#include "win/MessageQueue.h"
#include "win/Window.h"
#include "win/WindowDisplay.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr LPCSTR DIALOG_CLASS = "#32770";

struct CDialogRecord {
    DLGPROC m_pfnDlgProc;
    SIZE m_sizeBaseUnits;
    int m_nDefID = 0;
    int m_nResult = -1;
    bool m_bEnded = false;
    // The control the dialog manager last gave the focus; the answer while Qt has no focus
    // to report (no display, or the window not yet active).
    HWND m_hWndFocus = nullptr;
};

std::unordered_map<HWND, std::unique_ptr<CDialogRecord>>& Dialogs() {
    static std::unordered_map<HWND, std::unique_ptr<CDialogRecord>> dialogs;
    return dialogs;
}

CDialogRecord* FindDialog(HWND hDlg) {
    auto it = Dialogs().find(hDlg);
    return it == Dialogs().end() ? nullptr : it->second.get();
}

COLORREF g_crFace = RGB(192, 192, 192);
COLORREF g_crText = RGB(0, 0, 0);
DIALOGHELPHOOK g_pfnHelpHook = nullptr;

bool IsDescendant(HWND hAncestor, HWND hWnd) {
    for (HWND h = GetParent(hWnd); h; h = GetParent(h)) {
        if (h == hAncestor)
            return true;
    }
    return false;
}

// Climbs from a child window to the first one without WS_CHILD, since disabling a child owner
// would leave its top-level window open to input. Null stays null.
HWND TopLevelOf(HWND hWnd) {
    while (hWnd && (GetWindowStyle(hWnd) & WS_CHILD))
        hWnd = GetParent(hWnd);
    return hWnd;
}

// While the dialog is hidden (during its creation) a control counts as shown when it was made
// visible.
bool IsShownInDialog(HWND hDlg, HWND hCtl) {
    return IsWindowVisible(hDlg) ? IsWindowVisible(hCtl) != FALSE
                                 : (GetWindowStyle(hCtl) & WS_VISIBLE) != 0;
}

void SetDialogFocus(HWND hDlg, HWND hCtl) {
    if (CDialogRecord* pRecord = FindDialog(hDlg))
        pRecord->m_hWndFocus = hCtl;
    SetFocus(hCtl);
}

// Tries the message's target, then the reported focus, then the remembered control, and takes the
// first that is usable. A key addressed to the dialog itself fails the first test, as the dialog
// is not its own descendant. The remembered handle is checked with IsWindow because the control
// may have been destroyed since.
HWND DialogFocus(HWND hDlg, const MSG* lpMsg) {
    if (IsDescendant(hDlg, lpMsg->hwnd))
        return lpMsg->hwnd;
    const HWND hFocus = GetFocus();
    if (IsDescendant(hDlg, hFocus))
        return hFocus;
    const CDialogRecord* pRecord = FindDialog(hDlg);
    return pRecord && IsWindow(pRecord->m_hWndFocus) ? pRecord->m_hWndFocus : nullptr;
}

BOOL DispatchDialogMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    const CDialogRecord* pRecord = FindDialog(hDlg);
    return pRecord && pRecord->m_pfnDlgProc ? pRecord->m_pfnDlgProc(hDlg, message, wParam, lParam)
                                            : FALSE;
}

// A disabled button swallows the command, but a missing one does not: Escape still sends IDCANCEL,
// with a null lParam, in a dialog that has no Cancel button.
void SendButtonCommand(HWND hDlg, int nID) {
    const HWND hButton = GetDlgItem(hDlg, nID);
    if (hButton && !IsWindowEnabled(hButton))
        return;
    SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(hButton));
}

int DefaultButtonId(HWND hDlg) {
    // The answer packs the ID in the low word and DC_HASDEFID in the high word: for button 100 the
    // test passes and 100 comes back. With no default the answer is 0, the test fails, and Enter
    // acts as IDOK.
    const auto nDefID = static_cast<DWORD>(SendMessage(hDlg, DM_GETDEFID, 0, 0));
    return HIWORD(nDefID) == DC_HASDEFID ? LOWORD(nDefID) : static_cast<int>(IDOK);
}

bool IsPushButton(HWND hWnd) {
    return (SendMessage(hWnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) !=
           0;
}

// The keys the dialog manager takes from the controls; FALSE leaves the key to the control.
bool HandleDialogKey(HWND hDlg, const MSG* lpMsg) {
    const HWND hFocus = DialogFocus(hDlg, lpMsg);
    const LRESULT nCode = hFocus ? SendMessage(hFocus, WM_GETDLGCODE, 0, 0) : 0;
    switch (lpMsg->wParam) {
    case VK_TAB:
        if (nCode & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
            return false;
        // GetKeyState is negative while Shift is down, which turns the search backwards. The key
        // is used up even when no other control can take the focus.
        if (HWND hNext = GetNextDlgTabItem(hDlg, hFocus, GetKeyState(VK_SHIFT) < 0))
            SetDialogFocus(hDlg, hNext);
        return true;
    case VK_RETURN:
        if (nCode & DLGC_WANTALLKEYS)
            return false;
        SendButtonCommand(hDlg, hFocus && IsPushButton(hFocus) ? GetDlgCtrlID(hFocus)
                                                               : DefaultButtonId(hDlg));
        return true;
    case VK_ESCAPE:
        SendButtonCommand(hDlg, IDCANCEL);
        return true;
    case VK_SPACE:
        if (!hFocus || !IsPushButton(hFocus))
            return false;
        SendButtonCommand(hDlg, GetDlgCtrlID(hFocus));
        return true;
    case VK_F1:
        if (g_pfnHelpHook)
            g_pfnHelpHook(hDlg);
        return true;
    default:
        return false;
    }
}

// The character after the "&" of a control's text that is not "&&", upper-cased; 0 for none.
char MnemonicOf(HWND hCtl) {
    char szText[256];
    GetWindowText(hCtl, szText, sizeof szText);
    for (const char* p = szText; *p; ++p) {
        if (*p == '&' && *++p != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
    return 0;
}

// A character typed while the focus is in a control that takes none presses the push button
// whose mnemonic it is, as the character with Alt does (Qt's shortcut of the button).
bool PressMnemonicButton(HWND hDlg, const MSG* lpMsg) {
    const HWND hFocus = DialogFocus(hDlg, lpMsg);
    if (hFocus && (SendMessage(hFocus, WM_GETDLGCODE, 0, 0) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)))
        return false;
    const char ch = static_cast<char>(std::toupper(static_cast<int>(lpMsg->wParam & 0xFF)));
    if (ch == 0)
        return false;
    for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (IsPushButton(h) && IsWindowEnabled(h) && IsShownInDialog(hDlg, h) &&
            MnemonicOf(h) == ch) {
            SendButtonCommand(hDlg, GetDlgCtrlID(h));
            return true;
        }
    }
    return false;
}

int FirstDefaultButton(HWND hDlg) {
    for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            return GetDlgCtrlID(h);
    }
    return 0;
}

LRESULT DialogWndProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        auto* pCreate = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The map takes over the record that CreateDialogWindow released into lpCreateParams; from
        // here on FindDialog works for this dialog.
        Dialogs()[hDlg].reset(static_cast<CDialogRecord*>(pCreate->lpCreateParams));
        return 0;
    }
    if (message == WM_DESTROY) {
        // Erasing first would leave no procedure to call, so the program would not see WM_DESTROY.
        DispatchDialogMessage(hDlg, message, wParam, lParam);
        Dialogs().erase(hDlg);
        return 0;
    }
    const BOOL bHandled = DispatchDialogMessage(hDlg, message, wParam, lParam);
    // The procedure's answer is the message's for the two messages that have one.
    if (bHandled)
        return message == WM_INITDIALOG || message == DM_GETDEFID ? bHandled : 0;
    return DefDlgProc(hDlg, message, wParam, lParam);
}

// The dialog takes the template's colours and font; its place is centred over its owner.
void PresentDialog(HWND hDlg, HWND hWndOwner, const DLGTEMPLATE* lpTemplate) {
    QWidget* pWidget = HostWindowWidget(hDlg);
    if (!pWidget)
        return;
    QPalette palette = pWidget->palette();
    palette.setColor(QPalette::Window, ToQColor(g_crFace));
    palette.setColor(QPalette::Button, ToQColor(g_crFace));
    palette.setColor(QPalette::WindowText, ToQColor(g_crText));
    palette.setColor(QPalette::ButtonText, ToQColor(g_crText));
    pWidget->setPalette(palette);
    pWidget->setFont(DialogFont(lpTemplate->lpszFaceName, lpTemplate->nPointSize));
    pWidget->setWindowFlag(Qt::Dialog);
    pWidget->setAccessibleName(QString::fromUtf8(lpTemplate->lpszCaption));
    pWidget->setFixedSize(pWidget->size());
    ForwardKeys(HostClientWidget(hDlg), hDlg);
    QRect rcOver = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                    : QRect(0, 0, 1024, 768);
    if (QWidget* pOwner = HostWindowWidget(hWndOwner)) {
        rcOver = pOwner->geometry();
        // A transient window stays above its owner without becoming its Qt child, which
        // would make it share the owner's disabled state.
        pWidget->winId();
        pOwner->winId();
        pWidget->windowHandle()->setTransientParent(pOwner->windowHandle());
    }
    pWidget->move(rcOver.center() - pWidget->rect().center());
}

// Builds the dialog hidden and leaves showing it to the callers. The order matters: the record
// must exist before MapDialogRect can use its base units, and the controls must exist before the
// default button and the first tab stop can be found.
HWND CreateDialogWindow(const DLGTEMPLATE* lpTemplate, HWND hWndOwner, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
    RegisterControlClasses();
    static const WNDCLASS s_dialogClass{0, DialogWndProc, DIALOG_CLASS};
    RegisterClass(&s_dialogClass);
    auto pRecord = std::make_unique<CDialogRecord>();
    pRecord->m_pfnDlgProc = lpDialogFunc;
    pRecord->m_sizeBaseUnits = DialogBaseUnits(lpTemplate->lpszFaceName, lpTemplate->nPointSize);
    const SIZE base = pRecord->m_sizeBaseUnits;
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height: with a base of 8 by 16, a 200 by 100 template makes 400 by 200 pixels.
    const HWND hDlg = CreateWindow(
        DIALOG_CLASS, lpTemplate->lpszCaption, lpTemplate->style & ~WS_VISIBLE, 0, 0,
        lpTemplate->cx * base.cx / 4, lpTemplate->cy * base.cy / 8, nullptr, 0, pRecord.release());
    if (!hDlg)
        return nullptr;
    SetWindowBkColor(hDlg, g_crFace);
    PresentDialog(hDlg, hWndOwner, lpTemplate);
    for (const DLGITEMTEMPLATE& item : lpTemplate->items) {
        // Edges are scaled, not sizes, so controls that touch in the template touch on screen:
        // with base width 7, x 1 and width 2 give left 1 and right 5.
        RECT rc{item.x, item.y, item.x + item.cx, item.y + item.cy};
        MapDialogRect(hDlg, &rc);
        if (!CreateWindow(item.lpszClass, item.lpszText, item.style | WS_CHILD, rc.left, rc.top,
                          rc.right - rc.left, rc.bottom - rc.top, hDlg, static_cast<UINT>(item.nID),
                          nullptr)) {
            DestroyWindow(hDlg);
            return nullptr;
        }
    }
    FindDialog(hDlg)->m_nDefID = FirstDefaultButton(hDlg);
    const HWND hFirst = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    // A TRUE answer asks for focus on the first tab stop; FALSE leaves the focus to the procedure.
    // It may also have destroyed the control or the dialog, hence the IsWindow tests here and on
    // return.
    if (SendMessage(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(hFirst), dwInitParam) &&
        IsWindow(hFirst))
        SetDialogFocus(hDlg, hFirst);
    return IsWindow(hDlg) ? hDlg : nullptr;
}

} // namespace

int DialogBoxIndirectParam(const DLGTEMPLATE* lpTemplate, HWND hWndOwner, DLGPROC lpDialogFunc,
                           LPARAM dwInitParam) {
    AssertModalLoopAllowed();
    hWndOwner = TopLevelOf(hWndOwner);
    const HWND hDlg = CreateDialogWindow(lpTemplate, hWndOwner, lpDialogFunc, dwInitParam);
    if (!hDlg)
        return -1;
    // An owner that is already disabled, say by an outer modal dialog, is left alone, and so is
    // not enabled at the end while that dialog still runs.
    const bool bDisableOwner = hWndOwner && IsWindowEnabled(hWndOwner);
    if (bDisableOwner)
        EnableWindow(hWndOwner, FALSE);
    ShowWindow(hDlg, SW_SHOW);
    MSG msg;
    // The record is looked up anew on each pass, because dispatching a message may destroy the
    // dialog and free it. A dialog ended during WM_INITDIALOG skips the loop and still returns its
    // result.
    for (const CDialogRecord* pRecord = FindDialog(hDlg); pRecord && !pRecord->m_bEnded;
         pRecord = FindDialog(hDlg)) {
        const BOOL bGot = GetMessage(&msg, nullptr, 0, 0);
        // A quit message taken here is meant for the outer loop too, so it is posted again with
        // its exit code before this loop stops.
        if (bGot == 0)
            PostQuitMessage(static_cast<int>(msg.wParam));
        if (bGot != TRUE)
            break;
        if (!IsDialogMessage(hDlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    const CDialogRecord* pRecord = FindDialog(hDlg);
    const int nResult = pRecord && pRecord->m_bEnded ? pRecord->m_nResult : -1;
    if (bDisableOwner)
        EnableWindow(hWndOwner, TRUE);
    // The owner becomes the active window again, as when the active window of the original
    // system goes, whatever a window manager would choose: its focus comes back with it.
    if (QWidget* pOwner = HostWindowWidget(hWndOwner))
        pOwner->activateWindow();
    DestroyWindow(hDlg);
    return nResult;
}

HWND CreateDialogIndirectParam(const DLGTEMPLATE* lpTemplate, HWND hWndOwner, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
    const HWND hDlg =
        CreateDialogWindow(lpTemplate, TopLevelOf(hWndOwner), lpDialogFunc, dwInitParam);
    if (hDlg && (lpTemplate->style & WS_VISIBLE))
        ShowWindow(hDlg, SW_SHOW);
    return hDlg;
}

// Stores the result and hides the dialog but does not destroy it: a modal loop does that, while a
// modeless dialog stays until the program calls DestroyWindow. Calling it twice keeps the last
// result.
BOOL EndDialog(HWND hDlg, int nResult) {
    CDialogRecord* pRecord = FindDialog(hDlg);
    if (!pRecord)
        return FALSE;
    pRecord->m_nResult = nResult;
    pRecord->m_bEnded = true;
    ShowWindow(hDlg, SW_HIDE);
    // Wakes a modal loop that waits for input, in case the dialog ends from outside the
    // handling of a message.
    PostMessage(hDlg, WM_NULL, 0, 0);
    return TRUE;
}

LRESULT DefDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialogRecord* pRecord = FindDialog(hDlg);
    switch (message) {
    case WM_CLOSE:
        SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDCANCEL)));
        return 0;
    case WM_COMMAND:
        if (LOWORD(static_cast<DWORD>(wParam)) == IDOK ||
            LOWORD(static_cast<DWORD>(wParam)) == IDCANCEL)
            EndDialog(hDlg, LOWORD(static_cast<DWORD>(wParam)));
        return 0;
    case DM_GETDEFID:
        return pRecord && pRecord->m_nDefID ? MAKELPARAM(pRecord->m_nDefID, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (pRecord) {
            // The old button is cleared before the record is overwritten, as its ID is needed to
            // find it.
            SendDlgItemMessage(hDlg, pRecord->m_nDefID, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            pRecord->m_nDefID = static_cast<int>(wParam);
            SendDlgItemMessage(hDlg, pRecord->m_nDefID, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
        return TRUE;
    default:
        return DefWindowProc(hDlg, message, wParam, lParam);
    }
}

BOOL IsDialogMessage(HWND hDlg, MSG* lpMsg) {
    if (!FindDialog(hDlg) || (lpMsg->hwnd != hDlg && !IsDescendant(hDlg, lpMsg->hwnd)))
        return FALSE;
    if (lpMsg->message == WM_KEYDOWN && HandleDialogKey(hDlg, lpMsg))
        return TRUE;
    if (lpMsg->message == WM_CHAR && PressMnemonicButton(hDlg, lpMsg))
        return TRUE;
    TranslateMessage(lpMsg);
    DispatchMessage(lpMsg);
    return TRUE;
}

// Searches direct children only and returns the first match, so with duplicate IDs the later
// controls cannot be reached this way.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(h) == nIDDlgItem)
            return h;
    }
    return nullptr;
}

BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpszString) {
    return SetWindowText(GetDlgItem(hDlg, nIDDlgItem), lpszString);
}

int GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpszString, int nMaxCount) {
    const HWND hItem = GetDlgItem(hDlg, nIDDlgItem);
    if (!hItem && nMaxCount > 0)
        lpszString[0] = '\0';
    return hItem ? GetWindowText(hItem, lpszString, nMaxCount) : 0;
}

LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(hDlg, nIDDlgItem), message, wParam, lParam);
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    std::vector<HWND> arrChildren;
    for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        arrChildren.push_back(h);
    const int nCount = static_cast<int>(arrChildren.size());
    auto it = std::find(arrChildren.begin(), arrChildren.end(), hCtl);
    // Without a start the search begins just outside the list, so it meets the first (last)
    // control first.
    const int nStart = it != arrChildren.end() ? static_cast<int>(it - arrChildren.begin())
                       : bPrevious             ? nCount
                                               : -1;
    for (int i = 1; i <= nCount; ++i) {
        // Adding nCount before the second remainder keeps the index in range when stepping back:
        // of 3 controls, from 0, the first step is ((0 - 1) % 3 + 3) % 3 = 2. With no children the
        // loop does not run, so nothing is divided by zero.
        const int nIndex = ((nStart + (bPrevious ? -i : i)) % nCount + nCount) % nCount;
        const HWND h = arrChildren[static_cast<std::size_t>(nIndex)];
        if (h != hCtl && (GetWindowStyle(h) & WS_TABSTOP) && IsWindowEnabled(h) &&
            IsShownInDialog(hDlg, h))
            return h;
    }
    // When nothing else qualifies the start comes back, which is null if none was given.
    return hCtl;
}

BOOL MapDialogRect(HWND hDlg, RECT* lpRect) {
    const CDialogRecord* pRecord = FindDialog(hDlg);
    if (!pRecord)
        return FALSE;
    const SIZE base = pRecord->m_sizeBaseUnits;
    *lpRect = RECT{lpRect->left * base.cx / 4, lpRect->top * base.cy / 8,
                   lpRect->right * base.cx / 4, lpRect->bottom * base.cy / 8};
    return TRUE;
}

// The colours are read while a dialog and its controls are created; a change reaches later dialogs
// and repaints nothing already open.
void SetDialogColors(COLORREF crFace, COLORREF crText) {
    g_crFace = crFace;
    g_crText = crText;
}

COLORREF GetDialogFaceColor() {
    return g_crFace;
}

// Hands back the previous hook so the caller can restore it; null turns help off.
DIALOGHELPHOOK SetDialogHelpHook(DIALOGHELPHOOK pfnHook) {
    return std::exchange(g_pfnHelpHook, pfnHook);
}
