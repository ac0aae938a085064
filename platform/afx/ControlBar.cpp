#include "afx/ControlBar.h"

#include "afx/MessageMap.h"
#include "win/Controls.h"
#include "win/WindowDisplay.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_SIZE, OnSizeMessage)
END_MESSAGE_MAP()

namespace {

// The low word of a bar's style holds the bar's own styles; the window system's are above it.
constexpr DWORD BAR_STYLES = 0x0000FFFF;

} // namespace

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() = default;

BOOL CControlBar::IsVisible() const {
    return m_hWnd && ::IsWindowVisible(m_hWnd);
}

BOOL CControlBar::CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID, LPCSTR lpszControlClass) {
    m_dwBarStyle = dwStyle & BAR_STYLES;
    const DWORD dwWindowStyle = (dwStyle & ~BAR_STYLES) | WS_CLIPSIBLINGS;
    if (!CreateEx(nullptr, "", dwWindowStyle, 0, 0, 0, 0, pParentWnd->GetSafeHwnd(), nID))
        return FALSE;
    // The border lines are the bar's own window showing beside its control, in the colour of
    // window frames.
    ::SetWindowBkColor(m_hWnd, RGB(0, 0, 0));
    ::RegisterControlClasses();
    m_hWndControl =
        ::CreateWindow(lpszControlClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_hWnd, 0, nullptr);
    return m_hWndControl != nullptr;
}

LRESULT CControlBar::SendToControl(UINT message, WPARAM wParam, LPARAM lParam) const {
    return m_hWndControl ? ::SendMessage(m_hWndControl, message, wParam, lParam) : 0;
}

int CControlBar::BorderLinesHeight() const {
    return ((m_dwBarStyle & CBRS_BORDER_TOP) ? 1 : 0) +
           ((m_dwBarStyle & CBRS_BORDER_BOTTOM) ? 1 : 0);
}

LRESULT CControlBar::OnSizeMessage(WPARAM wParam, LPARAM lParam) {
    const auto dwSize = static_cast<DWORD>(lParam);
    const int nTop = (m_dwBarStyle & CBRS_BORDER_TOP) ? 1 : 0;
    if (m_hWndControl)
        ::MoveWindow(m_hWndControl, 0, nTop, LOWORD(dwSize), HIWORD(dwSize) - BorderLinesHeight(),
                     TRUE);
    return DefWindowProc(WM_SIZE, wParam, lParam);
}
