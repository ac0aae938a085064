/*
 * Builds the main window's two bars. OnCreate runs while the frame's window is being created: the
 * base class does its part first, then the toolbar and the status bar are made as children of the
 * frame and filled from the two tables. Any step that fails is answered with -1, which makes the
 * window system give up the window.
 */
#include "frame/MainFrame.h"

#include "res/Resource.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

const UINT g_arrButtons[] = {
    ID_FILE_DRIVES,       ID_SEPARATOR,    ID_FILE_SEARCH, ID_FILE_CANCEL_SEARCH,
    ID_SEPARATOR,         ID_FILE_SAVE_AS, ID_FILE_PRINT,  ID_SEPARATOR,
    ID_FILE_DELETE_FILES, ID_SEPARATOR,    ID_APP_ABOUT,   ID_CONTEXT_HELP,
};

const UINT g_arrIndicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

// The CBRS_ bits lie in the low word, which CControlBar keeps as the bar's own styles.
constexpr DWORD TOOLBAR_STYLE = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD STATUS_BAR_STYLE = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_BORDER_TOP;

} // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The chain stops at the first failure, so the bitmap and buttons are tried only once the
    // toolbar has its window.
    if (!m_wndToolBar.Create(this, TOOLBAR_STYLE, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadBitmap(IDR_MAINFRAME) ||
        !m_wndToolBar.SetButtons(g_arrButtons, static_cast<int>(std::size(g_arrButtons))))
        return -1;
    if (!m_wndStatusBar.Create(this, STATUS_BAR_STYLE, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(g_arrIndicators,
                                      static_cast<int>(std::size(g_arrIndicators))))
        return -1;
    return 0;
}
