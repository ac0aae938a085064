/*
 * Runs a frame window: creates it with its menu, keys and view, lays out the bars around the view,
 * and routes commands to the view, then itself, then the application. LoadFrame starts the work,
 * and its CreateEx call reaches OnCreate, where the view is made. For the status text,
 * m_nIDLastMessage holds the id shown and m_nIDTracking the id wanted; the idle handlers send
 * WM_SETMESSAGESTRING when the two differ. Menus being opened and keys with a menu item both go
 * through UpdateMenuItems. The frame deletes itself once its window is gone.
 */
#include "afx/FrameWnd.h"

#include "afx/CmdUI.h"
#include "afx/ControlBar.h"
#include "afx/Document.h"
#include "afx/ResourceLoad.h"
#include "afx/View.h"
#include "afx/WinApp.h"
#include "win/Keyboard.h"
#include "win/LockKeys.h"
#include "win/Menu.h"
#include "win/MenuResource.h"
#include "win/MessageQueue.h"
#include "win/WindowDisplay.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_SIZE, OnSizeMessage)
ON_MESSAGE(WM_SETFOCUS, OnSetFocusMessage)
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_MESSAGE(WM_MENUSELECT, OnMenuSelect)
ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
ON_COMMAND(ID_VIEW_TOOLBAR, OnViewToolBar)
ON_COMMAND(ID_VIEW_STATUS_BAR, OnViewStatusBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateViewToolBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateViewStatusBar)
END_MESSAGE_MAP()

namespace {

// Item ids from here up are system commands, spaced 16 apart.
constexpr UINT SYSTEM_COMMAND_FIRST = 0xF000;

// Applies an update handler's answer to one item of a popup. The item is addressed by position, so
// UpdateMenuItems must set m_nIndex before each handler runs.
class CMenuCmdUI : public CCmdUI {
public:
    explicit CMenuCmdUI(HMENU hMenu) : m_hMenu(hMenu) {}

    void Enable(BOOL bOn) override {
        CCmdUI::Enable(bOn);
        EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    }
    void SetCheck(int nCheck) override {
        // A menu item has no third state, so any nonzero value, 2 included, shows as a check mark.
        CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    }
    // Items keep their own text, whatever a handler passes.
    void SetText(LPCSTR) override {}

private:
    HMENU m_hMenu;
};

// A key whose command is on the menu sends it only when the item, brought up to date, is
// enabled and the frame is not minimized.
BOOL FilterAcceleratorCommand(HWND hWnd, UINT nCmd) {
    auto* pFrame = static_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hWnd));
    if (!pFrame || !pFrame->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        return TRUE;
    HMENU hPopup = FindMenuOfCommand(GetMenu(hWnd), nCmd);
    if (!hPopup)
        return TRUE;
    if (IsIconic(hWnd))
        return FALSE;
    // Without this the flags read next could date from the last time the popup was opened.
    pFrame->UpdateMenuItems(hPopup);
    return !(GetMenuState(hPopup, nCmd, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
}

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

bool IsSelfOrDescendant(HWND hWndAncestor, HWND hWnd) {
    for (HWND h = hWnd; h; h = GetParent(h)) {
        if (h == hWndAncestor)
            return true;
    }
    return false;
}

} // namespace

// The first newline-separated field is the prompt: "Open a file\nOpen" gives "Open a file".
CString AfxGetPromptString(UINT nID) {
    CString strString;
    AfxLoadString(nID, strString);
    return NewlineField(strString, 0);
}

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

// One id selects the title string, key table, menu, icon and help context. After FALSE the caller
// must not use or delete the frame.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    CString strFull;
    AfxLoadString(nIDResource, strFull);
    m_strTitle = NewlineField(strFull, 0);
    m_hAccelTable = LoadAccelerators(nIDResource);
    m_nIDHelp = nIDResource;
    SetAcceleratorCommandFilter(FilterAcceleratorCommand);
    // FWS_ADDTOTITLE means something to the framework only, so it is kept as a flag here and
    // removed from the style the window gets.
    m_bAddToTitle = (dwDefaultStyle & FWS_ADDTOTITLE) != 0;
    // The menu is there when the window's creation makes the bars, as on the original system.
    m_hMenuDefault = LoadMenu(nIDResource);
    if (!CreateEx(nullptr, m_strTitle, dwDefaultStyle & ~FWS_ADDTOTITLE, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, 0, pContext))
        return FALSE; // the failed window took its menu and, going, this object
    SetWindowIcon(m_hWnd, nIDResource);
    // Bars made during creation get their places here, even if no size message came after them.
    RecalcLayout();
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (m_hMenuDefault)
        SetMenu(m_hWnd, m_hMenuDefault);
    // Returning -1 makes the window's creation fail, which LoadFrame sees as a failed CreateEx.
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    const auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    // Without a context or a view class the frame is made with no view, so the methods that use
    // m_pViewActive test it first.
    if (pContext && pContext->m_pNewViewClass) {
        auto* pView = static_cast<CView*>(pContext->m_pNewViewClass->CreateObject());
        if (!pView)
            return -1;
        // The view owns itself from here: it goes with its window.
        if (!pView->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(), this,
                           AFX_IDW_PANE_FIRST, const_cast<CCreateContext*>(pContext))) {
            delete pView;
            return -1;
        }
        // Set only once the view has its window, so focus and commands are not handed to a view
        // without one.
        m_pViewActive = pView;
    }
    // Posted, not sent, so the text arrives after creation is over and any status bar made in it
    // exists.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    return 0;
}

// The document can veto the close through CanCloseFrame; with no document the window goes at once.
void CFrameWnd::OnClose() {
    CDocument* pDoc = GetActiveDocument();
    if (pDoc && !pDoc->CanCloseFrame(this))
        return;
    DestroyWindow();
}

// Only the application's main window ends the message loop. Help mode is left first, while the
// window still exists, to release the mouse capture and the cursor shape.
void CFrameWnd::OnDestroy() {
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd == this) {
        if (m_bHelpMode)
            ExitHelpMode();
        pApp->WinHelp(0, HELP_QUIT);
        // Cleared because PostNcDestroy is going to delete this object.
        pApp->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    Default();
}

// Runs after the window's last message. A frame must therefore be allocated with new, and its
// creator must not delete it.
void CFrameWnd::PostNcDestroy() {
    delete this;
}

LRESULT CFrameWnd::OnSizeMessage(WPARAM, LPARAM) {
    RecalcLayout();
    return 0;
}

// The frame keeps no focus of its own: whenever it gets it (activation, a dialog closing) it
// hands it to its view, so the list's keys work at once.
LRESULT CFrameWnd::OnSetFocusMessage(WPARAM, LPARAM) {
    if (m_pViewActive)
        ::SetFocus(m_pViewActive->m_hWnd);
    return 0;
}

CDocument* CFrameWnd::GetActiveDocument() const {
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

// Returns null when no window has this id, and also when the one that has it is not a control bar.
CControlBar* CFrameWnd::GetControlBar(UINT nID) const {
    CWnd* pWnd = CWnd::FromHandlePermanent(::GetDescendantWindow(m_hWnd, static_cast<int>(nID)));
    return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CControlBar)) ? static_cast<CControlBar*>(pWnd)
                                                              : nullptr;
}

// Places each visible bar at the top or bottom edge and gives the view the rest. With a client
// height of 300, a top bar 28 high with a bottom border and a bottom bar 20 high with a top
// border, nTop becomes 27 and nBottom 281. The view is then 254 high and overlaps each bar by one
// pixel.
void CFrameWnd::RecalcLayout() {
    if (!m_hWnd)
        return;
    RECT rcClient{};
    ::GetClientRect(m_hWnd, &rcClient);
    LONG nTop = rcClient.top;
    LONG nBottom = rcClient.bottom;
    for (UINT nID : {AFX_IDW_TOOLBAR, AFX_IDW_STATUS_BAR}) {
        CControlBar* pBar = GetControlBar(nID);
        if (!pBar || !pBar->IsVisible())
            continue;
        const int nHeight = pBar->CalcFixedHeight();
        const bool bTop = (pBar->GetBarStyle() & CBRS_TOP) != 0;
        const LONG y = bTop ? nTop : nBottom - nHeight;
        ::MoveWindow(pBar->m_hWnd, 0, y, rcClient.right, nHeight, TRUE);
        (bTop ? nTop : nBottom) += bTop ? nHeight : -nHeight;
        // The view's border lies under a bar's line along it, so the two make one line.
        if (pBar->GetBarStyle() & (bTop ? CBRS_BORDER_BOTTOM : CBRS_BORDER_TOP))
            (bTop ? nTop : nBottom) += bTop ? -1 : 1;
    }
    // The pane is found by its id, not through m_pViewActive. When the bars need more than the
    // client height, its height is held at 0 instead of going negative.
    if (HWND hWndView = ::GetDescendantWindow(m_hWnd, AFX_IDW_PANE_FIRST))
        ::MoveWindow(hWndView, 0, nTop, rcClient.right, std::max<LONG>(0, nBottom - nTop), TRUE);
}

void CFrameWnd::SetMessageText(UINT nID) {
    SendMessage(WM_SETMESSAGESTRING, nID);
}

// Sent, not posted, so lpszText need only last for this call. Id 0 becomes both the shown and the
// wanted id, so the text stays until another message is wanted.
void CFrameWnd::SetMessageText(LPCSTR lpszText) {
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

// Text in lParam wins over the id in wParam, and with neither the pane is cleared. The result is
// the id shown before.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    const UINT nIDLast = m_nIDLastMessage;
    const UINT nID = static_cast<UINT>(wParam);
    const CString strText = lParam ? CString(reinterpret_cast<LPCSTR>(lParam))
                            : nID  ? AfxGetPromptString(nID)
                                   : CString();
    // The pane follows also while the bar is hidden.
    if (CControlBar* pBar = GetControlBar(AFX_IDW_STATUS_BAR))
        ::SetWindowText(pBar->m_hWnd, strText);
    // Setting both ids keeps the idle handlers from replacing the new text at once with an older
    // wanted message.
    m_nIDLastMessage = m_nIDTracking = nID;
    return nIDLast;
}

// Except when the menu closes, this only notes the wanted prompt, and the text changes once the
// menu is idle. m_nIDMenuItem keeps the item for OnHelp and stays 0 for popups, separators and
// system commands.
LRESULT CFrameWnd::OnMenuSelect(WPARAM wParam, LPARAM lParam) {
    const UINT nItemID = LOWORD(static_cast<DWORD>(wParam));
    const UINT nFlags = HIWORD(static_cast<DWORD>(wParam));
    m_nIDMenuItem = 0;
    if (nFlags == 0xFFFF && lParam == 0) {
        // The menu has closed: the idle message at once.
        m_nIDTracking = m_bHelpMode ? AFX_IDS_HELPMODEMESSAGE : AFX_IDS_IDLEMESSAGE;
        SetMessageText(m_nIDTracking);
        return 0;
    }
    if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP))) {
        // Id 0 leads to an empty prompt.
        m_nIDTracking = 0;
    } else if (nItemID >= SYSTEM_COMMAND_FIRST) {
        // The division drops the low four bits, which the system uses itself: 0xF010 and 0xF012
        // both give AFX_IDS_SCFIRST + 1.
        m_nIDTracking = AFX_IDS_SCFIRST + (nItemID - SYSTEM_COMMAND_FIRST) / 16;
    } else {
        m_nIDTracking = nItemID;
        m_nIDMenuItem = nItemID;
    }
    return 0;
}

LRESULT CFrameWnd::OnEnterIdle(WPARAM wParam, LPARAM) {
    // Dialogs send this message too while they wait, so the source is checked.
    if (wParam == MSGF_MENU && m_nIDTracking != m_nIDLastMessage)
        SetMessageText(m_nIDTracking);
    return 0;
}

LRESULT CFrameWnd::OnInitMenuPopup(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(static_cast<DWORD>(lParam)) == 0) // the system menu is left alone
        UpdateMenuItems(reinterpret_cast<HMENU>(wParam));
    return 0;
}

void CFrameWnd::UpdateMenuItems(HMENU hPopup) {
    CMenuCmdUI state(hPopup);
    const int nCount = GetMenuItemCount(hPopup);
    // The count is -1 for a bad menu handle; as an unsigned value that would be huge.
    state.m_nIndexMax = static_cast<UINT>(std::max(nCount, 0));
    for (int i = 0; i < nCount; ++i) {
        const UINT nID = GetMenuItemID(hPopup, i);
        // Separators and items that open a popup have no command to ask about. A nested popup is
        // updated when it opens itself.
        if (nID == 0 || nID == MENU_ITEM_POPUP)
            continue;
        state.m_nID = nID;
        state.m_nIndex = static_cast<UINT>(i);
        state.DoUpdate(this, TRUE);
    }
}

// The low bit of GetKeyState is the toggle state; whether the key is held down does not matter.
void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
    const int nVirtKey = pCmdUI->m_nID == ID_INDICATOR_CAPS  ? VK_CAPITAL
                         : pCmdUI->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                                                             : VK_SCROLL;
    pCmdUI->Enable((GetKeyState(nVirtKey) & 1) != 0);
}

void CFrameWnd::ToggleControlBar(UINT nID) {
    CControlBar* pBar = GetControlBar(nID);
    if (!pBar)
        return;
    ::ShowWindow(pBar->m_hWnd, pBar->IsVisible() ? SW_HIDE : SW_SHOW);
    // The view must take over the room of a bar now hidden, or give it up to one now shown.
    RecalcLayout();
}

void CFrameWnd::OnViewToolBar() {
    ToggleControlBar(AFX_IDW_TOOLBAR);
}

void CFrameWnd::OnViewStatusBar() {
    ToggleControlBar(AFX_IDW_STATUS_BAR);
}

void CFrameWnd::OnUpdateViewToolBar(CCmdUI* pCmdUI) {
    CControlBar* pBar = GetControlBar(AFX_IDW_TOOLBAR);
    pCmdUI->SetCheck(pBar && pBar->IsVisible());
}

void CFrameWnd::OnUpdateViewStatusBar(CCmdUI* pCmdUI) {
    CControlBar* pBar = GetControlBar(AFX_IDW_STATUS_BAR);
    pCmdUI->SetCheck(pBar && pBar->IsVisible());
}

// The first target to handle a command ends the search, so a view's handler hides one for the same
// id in the frame or the application.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// TRUE means the key is used up and must not be dispatched. Key releases get FALSE and go their
// normal way, even in help mode.
BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (!IsKeyMessage(pMsg->message) || !IsSelfOrDescendant(m_hWnd, pMsg->hwnd))
        return FALSE;
    // Keys do nothing in help mode, except Escape, which leaves it.
    if (m_bHelpMode) {
        if (pMsg->wParam == VK_ESCAPE)
            ExitHelpMode();
        return TRUE;
    }
    return m_hAccelTable && TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg);
}

void CFrameWnd::OnIdleUpdateCmdUI() {
    // This comes before the bars because the key indicators read the lock states while they are
    // updated.
    SyncLockKeysWithDisplay();
    for (UINT nID : {AFX_IDW_TOOLBAR, AFX_IDW_STATUS_BAR}) {
        if (CControlBar* pBar = GetControlBar(nID))
            pBar->OnUpdateCmdUI(this, TRUE);
    }
    if (m_nIDTracking != m_nIDLastMessage)
        SetMessageText(m_nIDTracking);
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (!m_bAddToTitle || !bAddToTitle)
        return;
    CString strCaption = m_strTitle;
    if (const CDocument* pDoc = GetActiveDocument())
        strCaption += " - " + pDoc->GetTitle();
    char szOld[512];
    ::GetWindowText(m_hWnd, szOld, sizeof szOld);
    // This runs on each idle pass, so the caption is set only when it differs, which spares
    // needless repainting.
    if (strCaption != szOld)
        ::SetWindowText(m_hWnd, strCaption);
}

// The view gets its initial update before the frame is shown, so its first painting already has
// the content. The document argument is not used.
void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible, int nCmdShow) {
    if (m_pViewActive)
        m_pViewActive->SendMessage(WM_INITIALUPDATE);
    OnUpdateFrameTitle(TRUE);
    if (bMakeVisible)
        ::ShowWindow(m_hWnd, nCmdShow);
}
