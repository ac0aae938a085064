#include "afx/ControlBar.h"

#include "win/WindowDisplay.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() = default;

BOOL CControlBar::IsVisible() const {
    return m_hWnd && ::IsWindowVisible(m_hWnd);
}

BOOL CControlBar::CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    // The low word holds the bar's own styles; the window system's styles are above it.
    m_dwBarStyle = dwStyle & 0xFFFF;
    const DWORD dwWindowStyle = (dwStyle & 0xFFFF0000) | WS_CLIPSIBLINGS;
    return CreateEx(nullptr, "", dwWindowStyle, 0, 0, 0, 0, pParentWnd->GetSafeHwnd(), nID);
}
