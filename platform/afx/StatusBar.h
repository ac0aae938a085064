// The frame's status bar: a row of panes, pane 0 being the message pane where the program
// shows its progress and results. A status bar holds its pane texts whether or not its window
// exists yet, so code that reports progress works the same with and without a window.
#pragma once

#include "afx/Wnd.h"
#include "core/String.h"

#include <vector>

class CStatusBar : public CWnd {
    DECLARE_DYNAMIC(CStatusBar)
public:
    // Starts with the message pane alone; SetIndicators lays out the full row.
    CStatusBar();
    ~CStatusBar() override;

    // One pane per id; ID_SEPARATOR (0) is the message pane. Every pane starts empty.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int GetCount() const { return static_cast<int>(m_arrPanes.size()); }
    UINT GetItemID(int nIndex) const;

    // FALSE for a pane that does not exist. An equal text changes nothing and repaints nothing.
    virtual BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetPaneText(int nIndex, CString& rString) const;
    CString GetPaneText(int nIndex) const;

private:
    struct CPane {
        UINT m_nID;
        CString m_strText;
    };
    std::vector<CPane> m_arrPanes;
};
