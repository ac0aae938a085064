// The frame's status bar: a row of panes, pane 0 being the message pane where the program
// shows its progress and results. A status bar holds its pane texts whether or not its window
// exists, so code that reports progress works the same with and without a window. On the
// screen the panes are those of the window system's status window (win/StatusWindow.h).
#pragma once

#include "afx/AfxRes.h"
#include "afx/ControlBar.h"
#include "core/String.h"

#include <vector>

enum : UINT {
    SBPS_NORMAL = 0x0000,
    SBPS_NOBORDERS = 0x0100,
    SBPS_STRETCH = 0x0800,
    SBPS_DISABLED = 0x04000000, // the pane shows no text
};

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    // Starts with the message pane alone; SetIndicators lays out the full row.
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);

    // One pane per id. ID_SEPARATOR (0) is the message pane: a quarter of the screen at least,
    // borderless and taking the width the others leave. Any other id's pane holds the string
    // of that id and is sized to it. FALSE when such a string is missing.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int GetCount() const { return static_cast<int>(m_arrPanes.size()); }
    UINT GetItemID(int nIndex) const;
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);

    // FALSE for a pane that does not exist. An equal text changes nothing and repaints nothing.
    virtual BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetPaneText(int nIndex, CString& rString) const;
    CString GetPaneText(int nIndex) const;

    int CalcFixedHeight() const override;
    // The panes with a command id: each is enabled (shows its text) or disabled (shows none)
    // by its enabling handler, e.g. the lock-key indicators.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    // The frame sets the message pane through the bar's window text.
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct CPane {
        UINT m_nID;
        UINT m_nStyle;
        CString m_strText;
    };
    void ShowPanes();
    void ShowPaneText(int nIndex) const;

    std::vector<CPane> m_arrPanes;
};
