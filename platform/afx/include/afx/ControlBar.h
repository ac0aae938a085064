// The bars a frame lays out along its edges (toolbar, status bar). A bar is a child window of
// the frame holding one window-system control that fills it and shows the bar's items; the
// frame asks each visible bar for its height, gives the rest to the view, and at idle time has
// each bar bring its items up to date through the frame's command route.
#pragma once

#include "afx/Wnd.h"

enum : DWORD {
    CBRS_BORDER_TOP = 0x0200,
    CBRS_BORDER_BOTTOM = 0x0800,
    CBRS_TOP = 0x2000,
    CBRS_BOTTOM = 0x8000,
    CBRS_ALIGN_ANY = 0xF000,
};

class CFrameWnd;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    // The bar's height in pixels when it spans its frame.
    virtual int CalcFixedHeight() const = 0;
    // Applies the enabling rules to the bar's items, offering each to pTarget's route.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

    BOOL IsVisible() const;
    DWORD GetBarStyle() const { return m_dwBarStyle; }

protected:
    // Makes the bar's child window of the frame, and inside it the control of the window class
    // lpszControlClass; the CBRS_ styles stay with the bar.
    BOOL CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID, LPCSTR lpszControlClass);
    // 0 while the bar has no control.
    LRESULT SendToControl(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    HWND GetControl() const { return m_hWndControl; }
    // The lines CBRS_BORDER_TOP and CBRS_BORDER_BOTTOM draw, one pixel each, beside the control.
    int BorderLinesHeight() const;

    LRESULT OnSizeMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    DWORD m_dwBarStyle = 0;

private:
    HWND m_hWndControl = nullptr;
};
