// The framework's window object: a C++ object attached to one window-system handle.
#pragma once

#include "afx/CmdTarget.h"
#include "win/Window.h"

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;

    HWND GetSafeHwnd() const { return m_hWnd; }

    HWND m_hWnd;
};
