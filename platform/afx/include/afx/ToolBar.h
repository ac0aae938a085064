// The frame's toolbar: the window system's toolbar window (win/ToolbarWindow.h), with a gap for
// each ID_SEPARATOR entry. Holding the mouse button on an enabled button shows the command's
// prompt in the message pane; releasing it shows the idle message again and, over the button,
// sends the command to the frame.
#pragma once

#include "afx/AfxRes.h"
#include "afx/ControlBar.h"
#include "core/String.h"

#include <vector>

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);
    // The strip's black, dark gray, light gray and white become the button text, shadow, face
    // and highlight colours of the current colour scheme. FALSE when there is no such bitmap.
    BOOL LoadBitmap(UINT nIDResource);
    // Images go to the non-gap entries in order, starting at 0.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_arrIDs.size()); }
    UINT GetItemID(int nIndex) const;
    BOOL IsButtonEnabled(int nIndex) const;

    int CalcFixedHeight() const override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    // The buttons' notifications; any other command goes the usual way.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A point on a button, enabled or not, answers the button's command's help context.
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CString GetButtonName(UINT nID) const;

    std::vector<UINT> m_arrIDs;
    std::vector<BOOL> m_arrEnabled;
};
