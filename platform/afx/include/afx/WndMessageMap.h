// The window messages' entries of message maps (afx/MessageMap.h): the types of their
// signatures and the macros that make them. Window classes see these through afx/Wnd.h.
#pragma once

#include "afx/Geometry.h"
#include "afx/MessageMap.h"
#include "win/ToolTip.h"
#include "win/Window.h"

static_assert(AFX_WM_COMMAND == WM_COMMAND, "command entries carry the command message");

AFX_DEFINE_SIG(AfxSig_is, int, (CCmdTarget*, LPCREATESTRUCT), (LPCREATESTRUCT));
AFX_DEFINE_SIG(AfxSig_vwww, void, (CCmdTarget*, UINT, UINT, UINT), (UINT, UINT, UINT));
AFX_DEFINE_SIG(AfxSig_vwp, void, (CCmdTarget*, UINT, CPoint), (UINT, CPoint));
AFX_DEFINE_SIG(AfxSig_lwl, LRESULT, (CCmdTarget*, WPARAM, LPARAM), (WPARAM, LPARAM));

#define AFX_WINDOW_ENTRY(message, sig, memberFxn)                                                  \
    {message, 0, 0, 0, sig, AFX_MSG_FXN(sig, memberFxn)},

#define ON_WM_CREATE() AFX_WINDOW_ENTRY(WM_CREATE, AfxSig_is, OnCreate)
#define ON_WM_DESTROY() AFX_WINDOW_ENTRY(WM_DESTROY, AfxSig_vv, OnDestroy)
#define ON_WM_CLOSE() AFX_WINDOW_ENTRY(WM_CLOSE, AfxSig_vv, OnClose)
#define ON_WM_KEYDOWN() AFX_WINDOW_ENTRY(WM_KEYDOWN, AfxSig_vwww, OnKeyDown)
#define ON_WM_LBUTTONDOWN() AFX_WINDOW_ENTRY(WM_LBUTTONDOWN, AfxSig_vwp, OnLButtonDown)
#define ON_WM_MOUSEHOVER() AFX_WINDOW_ENTRY(WM_MOUSEHOVER, AfxSig_vwp, OnMouseHover)
#define ON_MESSAGE(message, memberFxn) AFX_WINDOW_ENTRY(message, AfxSig_lwl, memberFxn)
