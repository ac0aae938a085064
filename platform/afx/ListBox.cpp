/*
 * Wraps a list box window by turning calls into LB_ messages sent through Send. The control's
 * result comes back as an int, so its negative error values reach the caller unchanged, and the
 * items live in the control alone.
 */
#include "afx/ListBox.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

int CListBox::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return static_cast<int>(SendMessage(message, wParam, lParam));
}

int CListBox::GetCount() const {
    return Send(LB_GETCOUNT);
}

// The message carries no buffer size, so the buffer must have room for GetTextLen(nIndex)
// characters and the terminating null.
int CListBox::GetText(int nIndex, LPSTR lpszBuffer) const {
    return Send(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer));
}

void CListBox::GetText(int nIndex, CString& rString) const {
    const int nLength = GetTextLen(nIndex);
    // A bad index gives LB_ERR, which is -1; an empty item has length 0 and is read normally.
    if (nLength < 0) {
        rString = CString();
        return;
    }
    GetText(nIndex, rString.GetBuffer(nLength));
    rString.ReleaseBuffer(nLength);
}

int CListBox::GetTextLen(int nIndex) const {
    return Send(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex));
}

int CListBox::AddString(LPCSTR lpszItem) {
    return Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem));
}

int CListBox::InsertString(int nIndex, LPCSTR lpszItem) {
    return Send(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszItem));
}

void CListBox::ResetContent() {
    Send(LB_RESETCONTENT);
}

// The search begins after nIndexStart and wraps round, so -1 starts at the first item. Case is
// ignored.
int CListBox::FindStringExact(int nIndexStart, LPCSTR lpszFind) const {
    return Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart),
                reinterpret_cast<LPARAM>(lpszFind));
}

// Here the flag travels in wParam and the index in lParam. Index -1 applies to every item of a
// multiple-selection list.
int CListBox::SetSel(int nIndex, BOOL bSelect) {
    return Send(LB_SETSEL, static_cast<WPARAM>(bSelect), nIndex);
}

int CListBox::GetSelCount() const {
    return Send(LB_GETSELCOUNT);
}

int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const {
    return Send(LB_GETSELITEMS, static_cast<WPARAM>(nMaxItems), reinterpret_cast<LPARAM>(rgIndex));
}

int CListBox::SetCaretIndex(int nIndex) {
    return Send(LB_SETCARETINDEX, static_cast<WPARAM>(nIndex));
}

int CListBox::Dir(UINT attr, LPCSTR lpszWildCard) {
    return Send(LB_DIR, attr, reinterpret_cast<LPARAM>(lpszWildCard));
}
