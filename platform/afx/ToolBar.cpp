#include "afx/ToolBar.h"

#include "ToolBarButtons.h"
#include "afx/CmdUI.h"
#include "afx/FrameWnd.h"
#include "afx/ResourceLoad.h"
#include "win/Menu.h"
#include "win/QtImage.h"
#include "win/WindowHost.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

namespace {

constexpr int BAR_HEIGHT = 22 + 2 * 3; // a button and the bar's margins

class CToolCmdUI : public CCmdUI {
public:
    CToolCmdUI(std::vector<BOOL>* pEnabled, CToolBarButtons* pButtons)
        : m_pEnabled(pEnabled), m_pButtons(pButtons) {}

    void Enable(BOOL bOn) override {
        CCmdUI::Enable(bOn);
        BOOL& bEnabled = (*m_pEnabled)[m_nIndex];
        if (bEnabled == bOn)
            return;
        bEnabled = bOn;
        if (m_pButtons)
            m_pButtons->SetEnabled(static_cast<int>(m_nIndex), bOn != FALSE);
    }
    void SetCheck(int) override {}
    void SetText(LPCSTR) override {}

private:
    std::vector<BOOL>* m_pEnabled;
    CToolBarButtons* m_pButtons;
};

} // namespace

CToolBar::CToolBar() = default;

CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    if (!CreateBar(pParentWnd, dwStyle, nID))
        return FALSE;
    if (QWidget* pClient = HostClientWidget(m_hWnd))
        m_pButtons = std::make_unique<CToolBarButtons>(this, pClient);
    return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) {
    if (LoadImagePixmap(IMAGE_BITMAP, nIDResource).isNull())
        return FALSE;
    m_nIDBitmap = nIDResource;
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    m_arrIDs.assign(lpIDArray, lpIDArray + nIDCount);
    m_arrEnabled.assign(m_arrIDs.size(), TRUE);
    if (!m_pButtons)
        return TRUE;
    std::vector<CToolBarButtons::CButtonText> arrTexts;
    for (UINT nID : m_arrIDs)
        arrTexts.push_back({GetButtonName(nID), AfxGetPromptString(nID)});
    m_pButtons->Build(m_arrIDs, arrTexts, LoadImagePixmap(IMAGE_BITMAP, m_nIDBitmap));
    return TRUE;
}

CString CToolBar::GetButtonName(UINT nID) const {
    // The command's menu item names it best; a command with no item is named by the tip
    // after its prompt, or by the prompt itself.
    if (HMENU hMenu = FindMenuOfCommand(::GetMenu(::GetParent(m_hWnd)), nID)) {
        char szText[256];
        ::GetMenuString(hMenu, nID, szText, sizeof szText, MF_BYCOMMAND);
        CString strName;
        for (const char* p = szText; *p && *p != '\t'; ++p) {
            if (*p != '&')
                strName += *p;
        }
        return strName;
    }
    CString strString;
    AfxLoadString(nID, strString);
    const int nTip = strString.Find('\n');
    return nTip >= 0 ? strString.Mid(nTip + 1) : strString;
}

UINT CToolBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_arrIDs[static_cast<std::size_t>(nIndex)] : 0;
}

BOOL CToolBar::IsButtonEnabled(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() && m_arrIDs[static_cast<std::size_t>(nIndex)] &&
           m_arrEnabled[static_cast<std::size_t>(nIndex)];
}

int CToolBar::CalcFixedHeight() const {
    return BAR_HEIGHT;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolCmdUI state(&m_arrEnabled, m_pButtons.get());
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        state.m_nID = m_arrIDs[static_cast<std::size_t>(i)];
        state.m_nIndex = static_cast<UINT>(i);
        if (state.m_nID != ID_SEPARATOR)
            state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

LRESULT CToolBar::OnHelpHitTest(WPARAM, LPARAM lParam) {
    if (!m_pButtons)
        return 0;
    const auto dwPoint = static_cast<DWORD>(lParam);
    const int nIndex = m_pButtons->ButtonAt(
        POINT{static_cast<SHORT>(LOWORD(dwPoint)), static_cast<SHORT>(HIWORD(dwPoint))});
    const UINT nID = GetItemID(nIndex);
    return nID != ID_SEPARATOR ? static_cast<LRESULT>(HID_BASE_COMMAND + nID) : 0;
}

void CToolBar::OnButtonPressed(UINT nID) {
    GetParent()->SendMessage(WM_SETMESSAGESTRING, nID);
}

void CToolBar::OnButtonReleased() {
    GetParent()->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
}

void CToolBar::OnButtonClicked(UINT nID) {
    GetParent()->PostMessage(WM_COMMAND, nID);
}
