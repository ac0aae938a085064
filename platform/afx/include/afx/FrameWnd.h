// The framework's main frame: an overlapped window with a menu, an accelerator table, control
// bars along its edges and one view filling the rest.
//
// Commands from the menu, the bars and the keys reach the frame, which offers each to the
// active view (and through it to the document and its template), then to itself, then to the
// application; the first handler runs. Menus are brought up to date when they open, the bars
// at idle time. The message pane (pane 0 of the status bar) follows two ids: the tracked id,
// what should be shown, and the shown id; menu selection moves the tracked id and idle time
// shows it. Texts the program writes straight to the pane change neither id.
//
// Help: F1 asks for the topic of the item selected in an open menu, else for the frame's own.
// Help mode shows the help cursor and "Select an object on which to get Help"; the next click
// on the program's windows, or the next command from a menu, picks the object and asks for
// its topic instead of acting on it, and Escape leaves the mode. Windows under the click are
// asked with WM_HELPHITTEST for a context of their own (a toolbar's button); else a bar gives
// its control id's topic, a non-client part its hit-test code's, anything else the frame's.
#pragma once

#include "afx/AfxRes.h"
#include "afx/Wnd.h"
#include "core/String.h"
#include "win/Accelerator.h"
#include "win/Menu.h"

class CCmdUI;
class CControlBar;
class CDocTemplate;
class CDocument;
class CView;
struct CRuntimeClass;

enum : UINT {
    // wParam: a string id to show in the message pane, or 0 with the text in lParam.
    WM_SETMESSAGESTRING = 0x0362,
    WM_IDLEUPDATECMDUI = 0x0363,
    WM_INITIALUPDATE = 0x0364,
    // lParam: a point of the window's client area; the answer is a help context, or 0 when
    // the window has none of its own there.
    WM_HELPHITTEST = 0x0366,
};

enum : DWORD { FWS_ADDTOTITLE = 0x00008000 };

// What the document template hands a new frame: the view class to make and its document.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
};

// The prompt part of a command's string (up to a newline): what the message pane shows.
CString AfxGetPromptString(UINT nID);

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // The title is the first field of string nIDResource; the menu, accelerators and icon
    // carry the same id. FALSE when the window or one of its parts could not be made.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                           CCreateContext* pContext);

    // The resource id the frame was loaded from; F1 asks for its help topic.
    UINT m_nIDHelp = 0;

    CView* GetActiveView() const { return m_pViewActive; }
    CDocument* GetActiveDocument() const;
    const CString& GetTitle() const { return m_strTitle; }

    // Shows a string id (0: an empty pane) or a text in the message pane.
    void SetMessageText(UINT nID);
    void SetMessageText(LPCSTR lpszText);

    virtual void RecalcLayout();
    // The caption: the title, " - " and the document's title, set only when it differs.
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible, int nCmdShow);

    // Translates keys through the accelerator table for this frame and its children.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Idle processing: the bars' items, the message pane's tracked id, the caption.
    void OnIdleUpdateCmdUI();
    // Brings every item of a drop-down menu up to date through the command route.
    void UpdateMenuItems(HMENU hPopup);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // F1 while this frame is the main window, and help mode (see above).
    void OnHelp();
    void OnContextHelp();
    BOOL IsInHelpMode() const { return m_bHelpMode; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT nFlags, CPoint point);
    void ExitHelpMode();
    // The help context of what is at a point of the screen; 0 for the help index.
    DWORD HelpContextAt(POINT ptScreen) const;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnDestroy();
    LRESULT OnSizeMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFocusMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnMenuSelect(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
    LRESULT OnEnterIdle(WPARAM wParam, LPARAM lParam);
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    void OnViewToolBar();
    void OnViewStatusBar();
    void OnUpdateViewToolBar(CCmdUI* pCmdUI);
    void OnUpdateViewStatusBar(CCmdUI* pCmdUI);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

    CControlBar* GetControlBar(UINT nID) const;
    void ToggleControlBar(UINT nID);

    CString m_strTitle;
    BOOL m_bAddToTitle = FALSE;
    HACCEL m_hAccelTable = nullptr;
    HMENU m_hMenuDefault = nullptr;
    UINT m_nIDTracking = 0;
    UINT m_nIDLastMessage = 0;
    UINT m_nIDMenuItem = 0; // the command item selected in the open menu, else 0
    BOOL m_bHelpMode = FALSE;
    UINT m_nIDBeforeHelpMode = 0;
    CView* m_pViewActive = nullptr;
};
