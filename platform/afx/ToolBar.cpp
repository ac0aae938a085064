/*
 * Keeps a toolbar's command ids and enabled states in two parallel arrays and connects its button
 * control to the parent window. SetButtons fills both arrays and sends the control the names and
 * prompts; OnUpdateCmdUI later refreshes the states through CToolCmdUI. Notifications come back
 * through OnCommand, which turns them into prompt messages and commands for the parent.
 */
#include "afx/ToolBar.h"

#include "afx/CmdUI.h"
#include "afx/FrameWnd.h"
#include "afx/ResourceLoad.h"
#include "win/Menu.h"
#include "win/ToolbarWindow.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

namespace {

class CToolCmdUI : public CCmdUI {
public:
    CToolCmdUI(std::vector<BOOL>* pEnabled, HWND hWndButtons)
        : m_pEnabled(pEnabled), m_hWndButtons(hWndButtons) {}

    void Enable(BOOL bOn) override {
        CCmdUI::Enable(bOn);
        BOOL& bEnabled = (*m_pEnabled)[m_nIndex];
        // The control hears only of real changes, since updates keep repeating the same state. The
        // array is updated even when there is no control.
        if (bEnabled == bOn)
            return;
        bEnabled = bOn;
        if (m_hWndButtons)
            ::SendMessage(m_hWndButtons, TB_ENABLEBUTTON, m_nIndex, bOn);
    }
    void SetCheck(int) override {}
    void SetText(LPCSTR) override {}

private:
    std::vector<BOOL>* m_pEnabled;
    HWND m_hWndButtons;
};

} // namespace

CToolBar::CToolBar() = default;

CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateBar(pParentWnd, dwStyle, nID, "TOOLBAR");
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) {
    return SendToControl(TB_SETBITMAP, nIDResource) != FALSE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    m_arrIDs.assign(lpIDArray, lpIDArray + nIDCount);
    // Every entry starts enabled, separators included, so the states match the ids index for
    // index; the next command update disables what is unavailable.
    m_arrEnabled.assign(m_arrIDs.size(), TRUE);
    std::vector<CString> arrNames;
    std::vector<CString> arrPrompts;
    for (UINT nID : m_arrIDs) {
        arrNames.push_back(GetButtonName(nID));
        arrPrompts.push_back(AfxGetPromptString(nID));
    }
    // Both string arrays are complete by now and outlive the send, so anything in a button entry
    // that refers to them stays valid.
    std::vector<TOOLBUTTON> arrButtons;
    for (std::size_t i = 0; i < m_arrIDs.size(); ++i)
        arrButtons.push_back({m_arrIDs[i], arrNames[i], arrPrompts[i]});
    SendToControl(TB_SETBUTTONS, arrButtons.size(), reinterpret_cast<LPARAM>(arrButtons.data()));
    return TRUE;
}

CString CToolBar::GetButtonName(UINT nID) const {
    // The command's menu item names it best; a command with no item is named by the tip
    // after its prompt, or by the prompt itself.
    if (HMENU hMenu = FindMenuOfCommand(::GetMenu(::GetParent(m_hWnd)), nID)) {
        char szText[256];
        ::GetMenuString(hMenu, nID, szText, sizeof szText, MF_BYCOMMAND);
        CString strName;
        // Stops at the tab before the shortcut and drops the mnemonic marks: "&Open\tCtrl+O"
        // becomes "Open".
        for (const char* p = szText; *p && *p != '\t'; ++p) {
            if (*p != '&')
                strName += *p;
        }
        return strName;
    }
    CString strString;
    AfxLoadString(nID, strString);
    return strString.Find('\n') >= 0 ? NewlineField(strString, 1) : strString;
}

UINT CToolBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_arrIDs[static_cast<std::size_t>(nIndex)] : 0;
}

// A separator's stored state is TRUE, so its zero id has to be tested as well.
BOOL CToolBar::IsButtonEnabled(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() && m_arrIDs[static_cast<std::size_t>(nIndex)] &&
           m_arrEnabled[static_cast<std::size_t>(nIndex)];
}

int CToolBar::CalcFixedHeight() const {
    return static_cast<int>(SendToControl(TB_GETBARHEIGHT)) + BorderLinesHeight();
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolCmdUI state(&m_arrEnabled, GetControl());
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        state.m_nID = m_arrIDs[static_cast<std::size_t>(i)];
        state.m_nIndex = static_cast<UINT>(i);
        if (state.m_nID != ID_SEPARATOR)
            state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

BOOL CToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only notifications from this bar's own control are handled here. A zero lParam is tested by
    // itself because it would equal GetControl() when there is no control.
    if (lParam == 0 || reinterpret_cast<HWND>(lParam) != GetControl())
        return CControlBar::OnCommand(wParam, lParam);
    const auto dwWParam = static_cast<DWORD>(wParam);
    const UINT nID = LOWORD(dwWParam);
    switch (HIWORD(dwWParam)) {
    case TBN_PRESSED:
        GetParent()->SendMessage(WM_SETMESSAGESTRING, nID);
        return TRUE;
    case TBN_RELEASED:
        GetParent()->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
        return TRUE;
    case TBN_CLICKED:
        // Posted rather than sent, so the command runs after the button has finished handling its
        // click, even if it opens a dialog or closes the window.
        GetParent()->PostMessage(WM_COMMAND, nID);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CToolBar::OnHelpHitTest(WPARAM, LPARAM lParam) {
    const auto dwPoint = static_cast<DWORD>(lParam);
    // The casts to SHORT keep the sign of points left of or above the bar: 0xFFFB means -5, not
    // 65531.
    POINT pt{static_cast<SHORT>(LOWORD(dwPoint)), static_cast<SHORT>(HIWORD(dwPoint))};
    const int nIndex =
        static_cast<int>(SendToControl(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)));
    // A miss and a gap both end as id 0, because GetItemID answers 0 for an index out of range,
    // and so no help context is returned.
    const UINT nID = GetItemID(nIndex);
    return nID != ID_SEPARATOR ? static_cast<LRESULT>(HID_BASE_COMMAND + nID) : 0;
}
