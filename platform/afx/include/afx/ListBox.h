// The framework's list box: a CWnd attached to a list box control (DDX_Control does it for a
// dialog's member); each member sends the control its LB_ message.
#pragma once

#include "afx/Wnd.h"
#include "core/String.h"
#include "win/ListBox.h"

#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)

// Members answer LB_ERR where their message does (a bad index, a single-selection box).
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    int GetCount() const;
    // lpszBuffer must have room for GetTextLen(nIndex) + 1 characters.
    int GetText(int nIndex, LPSTR lpszBuffer) const;
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const;
    int AddString(LPCSTR lpszItem);
    int InsertString(int nIndex, LPCSTR lpszItem);
    void ResetContent();
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const;

    // nIndex -1: every entry.
    int SetSel(int nIndex, BOOL bSelect = TRUE);
    int GetSelCount() const;
    int GetSelItems(int nMaxItems, int* rgIndex) const;
    int SetCaretIndex(int nIndex);

    // Adds drives or the entries matching lpszWildCard (LB_DIR).
    int Dir(UINT attr, LPCSTR lpszWildCard);

private:
    int Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
};
