/*
 * Implements the LISTBOX window class: entries, selection and caret live in one CListBoxState per
 * window, and CListBoxView is told of the changes. ListBoxWndProc finds the state and handles keys
 * and clicks, where Choose applies the user's pick and notifies the parent; other messages go to
 * OnListMessage, which works on the same state without notifying. WM_CREATE makes the state and
 * WM_DESTROY drops it, so messages outside that span fall to DefWindowProc. A notification can run
 * parent code that destroys the box, so the state must not be touched after Notify.
 */
#include "win/ListBox.h"

#include "QtListBox.h"
#include "win/Dialog.h"
#include "win/Keyboard.h"
#include "win/Window.h"
#include "win/WindowDisplay.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>

namespace {

struct CListBoxItem {
    std::string m_strText;
    bool m_bSelected;
};

struct CListBoxState {
    // Copied at creation: a later change of the window's style does not alter sorting or multiple
    // selection, while Notify reads the current style.
    DWORD m_dwStyle;
    std::vector<CListBoxItem> m_arrItems;
    // The entry the keyboard acts on. It is 0 in an empty box too, so the count must be checked
    // before it is used as an index.
    int m_nCaret = 0;
};

// An unordered_map keeps references to its values valid as it grows, so a CListBoxState& survives
// the creation of another box; erasing its own entry is what ends it.
std::unordered_map<HWND, CListBoxState>& ListBoxes() {
    static std::unordered_map<HWND, CListBoxState> boxes;
    return boxes;
}

const DIRLISTSOURCE* g_pDirSource = nullptr;

bool IsMultiple(const CListBoxState& box) {
    return (box.m_dwStyle & LBS_MULTIPLESEL) != 0;
}

// A negative index turns into a huge unsigned value, so one comparison rejects both ends.
bool IsIndex(const CListBoxState& box, WPARAM nIndex) {
    return nIndex < box.m_arrItems.size();
}

// The window system's order for sorted boxes: ignoring case.
bool LessIgnoringCase(const std::string& strLeft, const std::string& strRight) {
    return std::lexicographical_compare(strLeft.begin(), strLeft.end(), strRight.begin(),
                                        strRight.end(), [](char a, char b) {
                                            // std::tolower is undefined for negative values other
                                            // than EOF, and a plain char above 0x7F may be
                                            // negative.
                                            return std::tolower(static_cast<unsigned char>(a)) <
                                                   std::tolower(static_cast<unsigned char>(b));
                                        });
}

bool EqualIgnoringCase(const std::string& strLeft, const std::string& strRight) {
    // Equal means that neither text sorts before the other, so searching and sorting treat case
    // alike.
    return !LessIgnoringCase(strLeft, strRight) && !LessIgnoringCase(strRight, strLeft);
}

// Changes the stored flag and the view together so that they cannot drift apart. The index is not
// checked here.
void SetSelected(HWND hWnd, CListBoxState& box, int nIndex, bool bSelected) {
    box.m_arrItems[static_cast<std::size_t>(nIndex)].m_bSelected = bSelected;
    CListBoxView(hWnd).Select(nIndex, bSelected);
}

// An index that matches no entry, such as -1, leaves everything unselected; LB_SETCURSEL relies on
// that to clear the selection.
void SelectOnly(HWND hWnd, CListBoxState& box, int nIndex) {
    for (int i = 0; i < static_cast<int>(box.m_arrItems.size()); ++i)
        SetSelected(hWnd, box, i, i == nIndex);
}

void SetCaret(HWND hWnd, CListBoxState& box, int nIndex) {
    box.m_nCaret = nIndex;
    CListBoxView(hWnd).ShowCaret(nIndex);
}

LRESULT InsertString(HWND hWnd, CListBoxState& box, int nIndex, LPCSTR lpszText) {
    // A negative index appends. The count itself is still a valid position; anything beyond it
    // gives LB_ERR.
    if (nIndex < 0)
        nIndex = static_cast<int>(box.m_arrItems.size());
    if (nIndex > static_cast<int>(box.m_arrItems.size()))
        return LB_ERR;
    box.m_arrItems.insert(box.m_arrItems.begin() + nIndex, CListBoxItem{lpszText, false});
    CListBoxView(hWnd).Insert(nIndex, lpszText);
    return nIndex;
}

LRESULT AddString(HWND hWnd, CListBoxState& box, LPCSTR lpszText) {
    if (!(box.m_dwStyle & LBS_SORT))
        return InsertString(hWnd, box, -1, lpszText);
    const std::string strText = lpszText;
    // The binary search counts on the entries being in order already. Equal texts go after the
    // existing ones: adding "APPLE" to "apple", "Pear" gives index 1.
    auto it = std::upper_bound(box.m_arrItems.begin(), box.m_arrItems.end(), strText,
                               [](const std::string& strNew, const CListBoxItem& item) {
                                   return LessIgnoringCase(strNew, item.m_strText);
                               });
    return InsertString(hWnd, box, static_cast<int>(it - box.m_arrItems.begin()), lpszText);
}

LRESULT FindStringExact(const CListBoxState& box, int nStart, LPCSTR lpszText) {
    const int nCount = static_cast<int>(box.m_arrItems.size());
    for (int i = 1; i <= nCount; ++i) {
        // The search begins after nStart and wraps round to it: with 3 entries and nStart 1 it
        // looks at 2, 0, 1, and with -1 at 0, 1, 2. An empty box never gets here, so there is no
        // division by zero.
        const int nIndex = ((nStart < 0 ? -1 : nStart) + i) % nCount;
        if (EqualIgnoringCase(box.m_arrItems[static_cast<std::size_t>(nIndex)].m_strText, lpszText))
            return nIndex;
    }
    return LB_ERR;
}

LRESULT ListDirectory(HWND hWnd, CListBoxState& box, UINT nAttributes, LPCSTR lpszFileSpec) {
    if (!g_pDirSource)
        return LB_ERR;
    // Stays LB_ERR when nothing is added. Otherwise it ends as the index of the last entry added,
    // which in a sorted box need not be the end of the list.
    LRESULT nLast = LB_ERR;
    const BYTE nDosAttributes = static_cast<BYTE>(nAttributes & 0xFF);
    const bool bExclusive = (nAttributes & DDL_EXCLUSIVE) != 0;
    std::vector<DIRLISTENTRY> arrEntries;
    // DDL_EXCLUSIVE without any attribute bits leaves no files to list, so together with
    // DDL_DRIVES it gives the drives alone.
    if (lpszFileSpec && *lpszFileSpec && !(bExclusive && nDosAttributes == 0) &&
        g_pDirSource->pfnListEntries(lpszFileSpec, nDosAttributes, bExclusive, arrEntries)) {
        for (const DIRLISTENTRY& entry : arrEntries) {
            const std::string strText =
                (entry.nAttributes & DDL_DIRECTORY) ? "[" + entry.strName + "]" : entry.strName;
            nLast = AddString(hWnd, box, strText.c_str());
        }
    }
    if (nAttributes & DDL_DRIVES) {
        for (char chDrive : g_pDirSource->pfnGetDriveLetters())
            nLast = AddString(hWnd, box, (std::string("[-") + chDrive + "-]").c_str());
    }
    return nLast;
}

// Reads the style afresh: the parent's handler may destroy the box.
void Notify(HWND hWnd, WORD nCode) {
    if (GetWindowStyle(hWnd) & LBS_NOTIFY)
        SendMessage(GetParent(hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hWnd), nCode),
                    reinterpret_cast<LPARAM>(hWnd));
}

// What the user's choice of entry nIndex does: toggles it in a multiple-selection box,
// selects it alone otherwise.
void Choose(HWND hWnd, CListBoxState& box, int nIndex, bool bToggle) {
    if (nIndex < 0 || nIndex >= static_cast<int>(box.m_arrItems.size()))
        return;
    SetCaret(hWnd, box, nIndex);
    // In a multiple-selection box without bToggle only the caret moves, and the parent hears
    // nothing.
    if (IsMultiple(box) && bToggle)
        SetSelected(hWnd, box, nIndex,
                    !box.m_arrItems[static_cast<std::size_t>(nIndex)].m_bSelected);
    else if (!IsMultiple(box))
        SelectOnly(hWnd, box, nIndex);
    else
        return;
    // Comes last for two reasons: a parent that asks for the selection in its handler must get the
    // new one, and box may no longer exist afterwards.
    Notify(hWnd, LBN_SELCHANGE);
}

void OnKeyDown(HWND hWnd, CListBoxState& box, int nVirtKey) {
    const int nCount = static_cast<int>(box.m_arrItems.size());
    // Space needs an entry under the caret, and the clamp below needs nCount - 1 to be at least 0.
    if (nCount == 0)
        return;
    if (nVirtKey == VK_SPACE) {
        Choose(hWnd, box, box.m_nCaret, true);
        return;
    }
    const int nPage = CListBoxView(hWnd).PageSize();
    int nTarget = box.m_nCaret;
    switch (nVirtKey) {
    case VK_UP:
        nTarget -= 1;
        break;
    case VK_DOWN:
        nTarget += 1;
        break;
    case VK_PRIOR:
        nTarget -= nPage;
        break;
    case VK_NEXT:
        nTarget += nPage;
        break;
    case VK_HOME:
        nTarget = 0;
        break;
    case VK_END:
        nTarget = nCount - 1;
        break;
    default:
        return;
    }
    // With 5 entries, the caret at 3 and a page of 10, VK_NEXT gives 13, which becomes 4.
    nTarget = std::clamp(nTarget, 0, nCount - 1);
    // Moving through a multiple-selection box leaves its selection alone; in the other kind the
    // selection follows the caret.
    if (IsMultiple(box))
        SetCaret(hWnd, box, nTarget);
    else
        Choose(hWnd, box, nTarget, false);
}

LRESULT SetSel(HWND hWnd, CListBoxState& box, BOOL bSelect, LPARAM nIndex) {
    if (!IsMultiple(box))
        return LB_ERR;
    // Index -1 stands for the whole list and must be handled before IsIndex, which would reject
    // it. It succeeds on an empty box too.
    if (nIndex == -1) {
        for (int i = 0; i < static_cast<int>(box.m_arrItems.size()); ++i)
            SetSelected(hWnd, box, i, bSelect != FALSE);
        return 0;
    }
    if (!IsIndex(box, static_cast<WPARAM>(nIndex)))
        return LB_ERR;
    SetSelected(hWnd, box, static_cast<int>(nIndex), bSelect != FALSE);
    return 0;
}

// Writes the selected indices in ascending order and returns how many. pIndices needs room for
// nMax of them; any further selected entries are left out.
LRESULT GetSelItems(const CListBoxState& box, WPARAM nMax, int* pIndices) {
    if (!IsMultiple(box))
        return LB_ERR;
    LRESULT nCopied = 0;
    for (std::size_t i = 0; i < box.m_arrItems.size() && static_cast<WPARAM>(nCopied) < nMax; ++i) {
        if (box.m_arrItems[i].m_bSelected)
            pIndices[nCopied++] = static_cast<int>(i);
    }
    return nCopied;
}

LRESULT OnListMessage(HWND hWnd, CListBoxState& box, UINT message, WPARAM wParam, LPARAM lParam) {
    // For some messages lParam is a number or an output buffer. The cast reads nothing, so only
    // the cases that expect text may use lpszText.
    const auto lpszText = reinterpret_cast<LPCSTR>(lParam);
    const int nCount = static_cast<int>(box.m_arrItems.size());
    switch (message) {
    case LB_ADDSTRING:
        return AddString(hWnd, box, lpszText);
    case LB_INSERTSTRING:
        return InsertString(hWnd, box, static_cast<int>(wParam), lpszText);
    case LB_DELETESTRING:
        if (!IsIndex(box, wParam))
            return LB_ERR;
        box.m_arrItems.erase(box.m_arrItems.begin() + static_cast<std::ptrdiff_t>(wParam));
        CListBoxView(hWnd).Remove(static_cast<int>(wParam));
        // nCount dates from before the erase, so the last valid index is now nCount - 2. With the
        // caret at 2, deleting one of 3 entries moves it to 1; deleting a sole entry leaves it at
        // 0.
        box.m_nCaret = std::clamp(box.m_nCaret, 0, std::max(0, nCount - 2));
        return nCount - 1;
    case LB_RESETCONTENT:
        box.m_arrItems.clear();
        box.m_nCaret = 0;
        CListBoxView(hWnd).Clear();
        return 0;
    case LB_GETCOUNT:
        return nCount;
    case LB_GETTEXT:
        if (!IsIndex(box, wParam))
            return LB_ERR;
        // The message carries no buffer size: the caller must provide the length from
        // LB_GETTEXTLEN plus one byte for the terminator.
        std::strcpy(reinterpret_cast<LPSTR>(lParam), box.m_arrItems[wParam].m_strText.c_str());
        return static_cast<LRESULT>(box.m_arrItems[wParam].m_strText.size());
    case LB_GETTEXTLEN:
        return IsIndex(box, wParam) ? static_cast<LRESULT>(box.m_arrItems[wParam].m_strText.size())
                                    : LB_ERR;
    case LB_SETSEL:
        return SetSel(hWnd, box, static_cast<BOOL>(wParam), lParam);
    case LB_GETSEL:
        return IsIndex(box, wParam) ? LRESULT{box.m_arrItems[wParam].m_bSelected} : LB_ERR;
    case LB_SETCURSEL:
        if (IsMultiple(box) || (wParam != WPARAM(-1) && !IsIndex(box, wParam)))
            return LB_ERR;
        SelectOnly(hWnd, box, static_cast<int>(wParam));
        // With -1 the selection has just been cleared, and the caret stays where it was.
        if (IsIndex(box, wParam))
            SetCaret(hWnd, box, static_cast<int>(wParam));
        return static_cast<LRESULT>(wParam);
    case LB_GETCURSEL: {
        auto it = std::find_if(box.m_arrItems.begin(), box.m_arrItems.end(),
                               [](const CListBoxItem& item) { return item.m_bSelected; });
        // A single-selection box has at most one selected entry, so the first one found is the
        // answer.
        return IsMultiple(box) || it == box.m_arrItems.end() ? LB_ERR : it - box.m_arrItems.begin();
    }
    case LB_GETSELCOUNT:
        return IsMultiple(box)
                   ? std::count_if(box.m_arrItems.begin(), box.m_arrItems.end(),
                                   [](const CListBoxItem& item) { return item.m_bSelected; })
                   : LB_ERR;
    case LB_GETSELITEMS:
        return GetSelItems(box, wParam, reinterpret_cast<int*>(lParam));
    case LB_SETCARETINDEX:
        if (!IsIndex(box, wParam))
            return LB_ERR;
        SetCaret(hWnd, box, static_cast<int>(wParam));
        return 0;
    case LB_GETCARETINDEX:
        return box.m_nCaret;
    case LB_FINDSTRINGEXACT:
        return FindStringExact(box, static_cast<int>(wParam), lpszText);
    case LB_DIR:
        return ListDirectory(hWnd, box, static_cast<UINT>(wParam), lpszText);
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

LRESULT ListBoxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const auto* pCreate = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The state does not depend on a client widget; a window without one gets its entry all
        // the same.
        ListBoxes()[hWnd] = CListBoxState{pCreate->style, {}, 0};
        if (HostClientWidget(hWnd))
            CreateListBoxWidget(hWnd, pCreate->style);
        return 0;
    }
    auto it = ListBoxes().find(hWnd);
    if (it == ListBoxes().end())
        return DefWindowProc(hWnd, message, wParam, lParam);
    CListBoxState& box = it->second;
    switch (message) {
    case WM_DESTROY:
        // Ends the life of box as well, so nothing may use it after this.
        ListBoxes().erase(it);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        OnKeyDown(hWnd, box, static_cast<int>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(hWnd);
        // ItemAt's result needs no check, as Choose ignores an index outside the list. A double
        // click passes here too, so LBN_SELCHANGE for the entry comes before LBN_DBLCLK.
        Choose(hWnd, box, CListBoxView(hWnd).ItemAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)),
               true);
        if (message == WM_LBUTTONDBLCLK)
            Notify(hWnd, LBN_DBLCLK);
        return 0;
    default:
        return OnListMessage(hWnd, box, message, wParam, lParam);
    }
}

} // namespace

void RegisterListBoxClass() {
    static const WNDCLASS s_listBox{0, ListBoxWndProc, "LISTBOX"};
    RegisterClass(&s_listBox);
}

// Only the pointer is kept, so the source must live for as long as it is set. With nullptr, LB_DIR
// answers LB_ERR.
void SetDirListSource(const DIRLISTSOURCE* pSource) {
    g_pDirSource = pSource;
}
