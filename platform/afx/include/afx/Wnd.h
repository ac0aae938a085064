// The framework's window object: a C++ object attached to one window-system handle.
//
// Windows that CreateEx makes use the framework's window class, whose procedure AfxWndProc
// finds the handle's CWnd and calls its WindowProc: WM_COMMAND goes to OnCommand and so to
// the command route (OnCmdMsg), every other message to the first entry for it in the message
// map chain, and what no entry takes to DefWindowProc. The object is attached before its
// window's first message (WM_CREATE) and detached after WM_DESTROY, then PostNcDestroy runs;
// a class whose objects own themselves deletes itself there. A framework exception that no
// handler caught ends in AfxWndProc as one message box; none passes back into the window system.
#pragma once

#include "afx/CmdTarget.h"
#include "afx/WndMessageMap.h"
#include "win/Window.h"

struct CCreateContext;

// The window procedure of every window class whose windows are CWnd objects.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    // Destroys a window that is still attached. The derived class is gone by then, so its
    // WM_DESTROY handler does not run: destroy windows before their objects.
    ~CWnd() override;

    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object attached to hWnd; for a handle without one, a temporary object that lives
    // until DeleteTempMap. nullptr for nullptr.
    static CWnd* FromHandle(HWND hWnd);
    // Only objects attached with Attach or CreateEx; nullptr otherwise.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Releases the temporary objects FromHandle made (the idle loop does this).
    static void DeleteTempMap();
    BOOL Attach(HWND hWndNew);
    HWND Detach();

    // lpszClassName nullptr is the framework's window class; any other class must have
    // AfxWndProc as its procedure. FALSE when the window was not made or refused itself.
    BOOL CreateEx(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, UINT nID, void* lpParam = nullptr);
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = nullptr);
    virtual BOOL DestroyWindow();

    CWnd* GetParent() const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    // The descendant window of that control id (see ::GetDescendantWindow) as an object.
    CWnd* GetDescendantWindow(int nID) const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    HWND m_hWnd;

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // TRUE when the message map took the message; *pResult is then its answer.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Commands arrive with the id in the low word of wParam; a control's notification also
    // carries its code in the high word and the control's handle in lParam.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void PostNcDestroy();
    // The system's answer to the message being handled now.
    LRESULT Default();

    // The standard handlers derived classes call as their base's; each does Default().
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnClose();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, CPoint point);

    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
};
