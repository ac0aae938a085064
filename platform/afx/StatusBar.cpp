/*
 * Keeps the status bar's panes in m_arrPanes and mirrors them to the control that displays them.
 * ShowPanes sends the whole row after creation or a new layout, while ShowPaneText sends one pane
 * after its text or style changes. Command updates reach the same setters through CStatusCmdUI, so
 * an indicator is switched by its SBPS_DISABLED bit and its stored text survives being hidden.
 */
#include "afx/StatusBar.h"

#include "afx/CmdUI.h"
#include "afx/FrameWnd.h"
#include "afx/ResourceLoad.h"
#include "win/StatusWindow.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

namespace {

// Enabling a pane shows its text; disabling it leaves the pane (and its border) empty.
class CStatusCmdUI : public CCmdUI {
public:
    explicit CStatusCmdUI(CStatusBar* pBar) : m_pBar(pBar) {}

    void Enable(BOOL bOn) override {
        CCmdUI::Enable(bOn);
        // OnUpdateCmdUI sets m_nIndex before each update, so it names the pane at hand. Only the
        // disabled bit changes here; the border and stretch bits are carried over.
        const int nIndex = static_cast<int>(m_nIndex);
        const UINT nStyle = m_pBar->GetPaneStyle(nIndex);
        m_pBar->SetPaneStyle(nIndex, bOn ? nStyle & ~SBPS_DISABLED : nStyle | SBPS_DISABLED);
    }
    void SetCheck(int) override {}
    void SetText(LPCSTR lpszText) override {
        m_pBar->SetPaneText(static_cast<int>(m_nIndex), lpszText);
    }

private:
    CStatusBar* m_pBar;
};

} // namespace

CStatusBar::CStatusBar()
    : m_arrPanes{CPane{ID_SEPARATOR, SBPS_NOBORDERS | SBPS_STRETCH, CString()}} {}

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    if (!CreateBar(pParentWnd, dwStyle, nID, "STATUSBAR"))
        return FALSE;
    // Panes can be set before the control exists, so the stored row is sent as soon as it does.
    ShowPanes();
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    if (nIDCount < 1)
        return FALSE;
    // The new row is built aside and moved in only when every string has loaded; a missing one
    // returns FALSE with the old row untouched.
    std::vector<CPane> arrPanes;
    for (int i = 0; i < nIDCount; ++i) {
        CPane pane{lpIDArray[i], SBPS_NORMAL, CString()};
        if (pane.m_nID == ID_SEPARATOR) {
            // Only a separator in first place becomes the borderless, stretching message pane. A
            // later one is an ordinary pane with empty text.
            if (i == 0)
                pane.m_nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
        } else if (!AfxLoadString(pane.m_nID, pane.m_strText)) {
            return FALSE;
        }
        arrPanes.push_back(pane);
    }
    m_arrPanes = std::move(arrPanes);
    ShowPanes();
    return TRUE;
}

void CStatusBar::ShowPanes() {
    std::vector<STATUSPANE> arrLooks;
    for (const CPane& pane : m_arrPanes) {
        arrLooks.push_back({pane.m_strText, (pane.m_nStyle & SBPS_STRETCH) != 0,
                            !(pane.m_nStyle & SBPS_NOBORDERS), !(pane.m_nStyle & SBPS_DISABLED)});
    }
    // The array is local, so the receiver must be done with it by the time SendToControl returns.
    SendToControl(SB_SETPANES, arrLooks.size(), reinterpret_cast<LPARAM>(arrLooks.data()));
}

// Does not check nIndex; both callers have done so. A disabled pane is sent as a null text while
// m_strText keeps the real one, so enabling it again needs no reload.
void CStatusBar::ShowPaneText(int nIndex) const {
    const CPane& pane = m_arrPanes[static_cast<size_t>(nIndex)];
    const LPCSTR lpszShown = pane.m_nStyle & SBPS_DISABLED ? nullptr : LPCSTR(pane.m_strText);
    SendToControl(SB_SETPANETEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszShown));
}

UINT CStatusBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_arrPanes[static_cast<size_t>(nIndex)].m_nID : 0;
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_arrPanes[static_cast<size_t>(nIndex)].m_nStyle
                                              : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    CPane& pane = m_arrPanes[static_cast<size_t>(nIndex)];
    // Command updates repeat the same state over and over; stopping here spares the control a
    // message for each repeat.
    if (pane.m_nStyle == nStyle)
        return;
    pane.m_nStyle = nStyle;
    ShowPaneText(nIndex);
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL) {
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    CPane& pane = m_arrPanes[static_cast<size_t>(nIndex)];
    const CString strNewText(lpszNewText);
    // An unchanged text still counts as success: FALSE is kept for a pane that does not exist.
    if (pane.m_strText == strNewText)
        return TRUE;
    pane.m_strText = strNewText;
    ShowPaneText(nIndex);
    return TRUE;
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const {
    rString = GetPaneText(nIndex);
}

// Gives the stored text even when the pane is disabled and shows nothing.
CString CStatusBar::GetPaneText(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_arrPanes[static_cast<size_t>(nIndex)].m_strText
                                              : CString();
}

int CStatusBar::CalcFixedHeight() const {
    return static_cast<int>(SendToControl(SB_GETBARHEIGHT)) + BorderLinesHeight();
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CStatusCmdUI state(this);
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        state.m_nID = m_arrPanes[static_cast<size_t>(i)].m_nID;
        state.m_nIndex = static_cast<UINT>(i);
        // The message pane belongs to the program and the frame, not to a command.
        if (state.m_nID != ID_SEPARATOR)
            state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

// Setting the bar's window text writes pane 0, and Default then lets the ordinary handling of the
// message run as well.
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    SetPaneText(0, reinterpret_cast<LPCSTR>(lParam));
    Default();
    return TRUE;
}
