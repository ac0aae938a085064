// How a search of the window and a close meet: the document only keeps the frame that asked;
// the search command closes it once the walk has unwound.
#include "doc/TwinlyDoc.h"

#include <utility>

void CTwinlyDoc::BeginSearch() {
    m_bSearching = TRUE;
    m_bSearchRunning = TRUE;
}

CFrameWnd* CTwinlyDoc::EndSearch() {
    m_bSearching = FALSE;
    m_bSearchRunning = FALSE;
    return std::exchange(m_pFrameToClose, nullptr);
}

BOOL CTwinlyDoc::CanCloseFrame(CFrameWnd* pFrame) {
    if (!m_bSearchRunning)
        return CDocument::CanCloseFrame(pFrame);
    m_bSearching = FALSE;
    m_pFrameToClose = pFrame;
    return FALSE;
}
