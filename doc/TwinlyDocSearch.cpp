// Apart from TwinlyDoc.cpp: ending a search may close the window, and the command-line
// companion, which links the document but no window system, must not link that.
#include "doc/TwinlyDoc.h"

#include "win/MessageQueue.h"

void CTwinlyDoc::BeginSearch() {
    m_bSearching = TRUE;
    m_bSearchRunning = TRUE;
}

void CTwinlyDoc::EndSearch() {
    m_bSearching = FALSE;
    m_bSearchRunning = FALSE;
    if (m_hWndCloseAfterSearch) {
        ::PostMessage(m_hWndCloseAfterSearch, WM_CLOSE, 0, 0);
        m_hWndCloseAfterSearch = nullptr;
    }
}
