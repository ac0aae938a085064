#include "view/TwinlyView.h"

#include "afx/CmdUI.h"
#include "afx/Dc.h"
#include "core/AnsiString.h"
#include "core/BufferCopy.h"
#include "doc/TwinlyDoc.h"
#include "engine/FileInfo.h"
#include "res/Resource.h"
#include "win/Keyboard.h"

IMPLEMENT_DYNCREATE(CTwinlyView, CScrollView)

BEGIN_MESSAGE_MAP(CTwinlyView, CScrollView)
ON_UPDATE_COMMAND_UI(ID_FILE_CANCEL_SEARCH, OnUpdateFileCancelSearch)
ON_UPDATE_COMMAND_UI(ID_FILE_DELETE_FILES, OnUpdateFileDeleteFiles)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateFilePrint)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateFileSaveAs)
ON_UPDATE_COMMAND_UI(ID_FILE_SEARCH, OnUpdateFileSearch)
ON_COMMAND(ID_FILE_CANCEL_SEARCH, OnFileCancelSearch)
ON_COMMAND(ID_FILE_DELETE_FILES, OnFileDeleteFiles)
ON_COMMAND(ID_FILE_DRIVES, OnFileDrives)
ON_COMMAND(ID_FILE_SEARCH, OnFileSearch)
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEHOVER()
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

namespace {

// With an average width of 8 units, dates start at x = 160 and directories at 50 * 8 = 400.
constexpr int DATE_COLUMN = 20; // average character widths from the left edge
// Sizes are right-aligned: their text ends here, one character width before the directory column.
constexpr int SIZE_END_COLUMN = 49;
constexpr int DIRECTORY_COLUMN = 50;

// The four texts of an entry as the list shows them: the stored strings are never changed,
// the case conversions work on copies.
struct CShownTexts {
    CString m_strName;
    CString m_strDateTime;
    CString m_strSize;
    CString m_strPath;
};

CShownTexts ShownTexts(const CFileInfo& info) {
    CShownTexts texts{info.m_strName, info.GetDateTimeText(), info.GetSizeText(), info.m_strPath};
    texts.m_strName.MakeUpper();
    texts.m_strPath.MakeLower();
    return texts;
}

} // namespace

// Zeroed metrics mark a view that has not drawn a list yet.
CTwinlyView::CTwinlyView() : m_tm{} {}

CTwinlyView::~CTwinlyView() = default;

// The cast is not checked at run time, so the view must be attached to a CTwinlyDoc. A null
// document comes back as null.
CTwinlyDoc* CTwinlyView::GetDocument() const {
    return static_cast<CTwinlyDoc*>(m_pDocument);
}

void CTwinlyView::OnDraw(CDC* pDC) {
    CTwinlyDoc* pDoc = GetDocument();
    if (pDoc->m_listDuplicates.IsEmpty())
        return;
    pDC->GetTextMetrics(&m_tm);
    // A printer context has metrics of its own, so the size and scroll range of the window are set
    // only when drawing on the screen.
    if (!pDC->IsPrinting()) {
        const CSize sizeClient = GetClientSize();
        // One line more than there are entries: 10 entries at a height of 16 give (10 + 1) * 16 =
        // 176. The width of 0 asks for no horizontal scrolling.
        pDoc->m_sizeDoc = CSize(0, (pDoc->m_listDuplicates.GetCount() + 1) * m_tm.tmHeight);
        SetScrollSizes(pDC->GetMapMode(), pDoc->m_sizeDoc, sizeClient, CSize(0, m_tm.tmHeight));
    }

    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    int nLine = rcClip.top / m_tm.tmHeight;
    POSITION pos = pDoc->m_listDuplicates.FindIndex(nLine);
    const int nWidth = m_tm.tmAveCharWidth;
    while (pos && nLine * m_tm.tmHeight < rcClip.bottom) {
        const auto* pInfo = static_cast<const CFileInfo*>(pDoc->m_listDuplicates.GetNext(pos));
        const bool bHighlighted = pInfo->m_bHighlighted != 0;
        // SetBkColor returns the former background, which becomes the text colour, while the
        // former text colour becomes the background. A second call therefore restores both.
        const auto SwapColours = [pDC] { pDC->SetTextColor(pDC->SetBkColor(pDC->GetTextColor())); };
        if (bHighlighted)
            SwapColours();

        const int y = nLine * m_tm.tmHeight;
        const CShownTexts texts = ShownTexts(*pInfo);
        pDC->TextOut(0, y, texts.m_strName);
        pDC->TextOut(DATE_COLUMN * nWidth, y, texts.m_strDateTime);
        // The text's own width is taken off the column's end: with a character width of 8 and a
        // text 72 wide, it starts at 49 * 8 - 72 = 320.
        pDC->TextOut(SIZE_END_COLUMN * nWidth - pDC->GetTextExtent(texts.m_strSize).cx, y,
                     texts.m_strSize);
        pDC->TextOut(DIRECTORY_COLUMN * nWidth, y, texts.m_strPath);

        // Swapped back before the next entry, or the following lines would be drawn in the wrong
        // colours.
        if (bHighlighted)
            SwapColours();
        ++nLine;
    }
}

void CTwinlyView::OnInitialUpdate() {
    // Gives the scroll view a mapping mode and a size before the first draw; OnDraw sets them
    // again once the line height is known.
    SetScrollSizes(MM_TEXT, GetDocument()->m_sizeDoc);
}

void CTwinlyView::OnUpdateFileCancelSearch(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetDocument()->m_bSearching == TRUE);
}

void CTwinlyView::OnUpdateFileDeleteFiles(CCmdUI* pCmdUI) {
    // Uses the running count, so the list need not be walked whenever the menu is updated.
    pCmdUI->Enable(GetDocument()->m_nHighlighted > 0);
}

// The list's length is compared whole: as a 16-bit count, a list of 32,768 entries or more
// would read as negative and disable the commands.
void CTwinlyView::OnUpdateFilePrint(CCmdUI* pCmdUI) {
    const CTwinlyDoc* pDoc = GetDocument();
    pCmdUI->Enable(pDoc->m_listDuplicates.GetCount() > 0 && pDoc->m_bSearching == FALSE);
}

void CTwinlyView::OnUpdateFileSaveAs(CCmdUI* pCmdUI) {
    const CTwinlyDoc* pDoc = GetDocument();
    pCmdUI->Enable(pDoc->m_listDuplicates.GetCount() > 0 && pDoc->m_bSearching == FALSE);
}

void CTwinlyView::OnUpdateFileSearch(CCmdUI* pCmdUI) {
    const CTwinlyDoc* pDoc = GetDocument();
    pCmdUI->Enable(pDoc->m_bDrivesSelected == TRUE && pDoc->m_bSearching == FALSE);
}

// Finds the entry drawn at a point in client coordinates, or returns null when there is none. If
// prcLine is given, it receives the full width of that line, also in client coordinates; on a null
// result it is left unchanged.
CFileInfo* CTwinlyView::EntryAt(CPoint point, CRect* prcLine) {
    CClientDC dc(this);
    // Applies the scroll position to the context; without it DPtoLP would treat a scrolled list as
    // if it stood at the top.
    OnPrepareDC(&dc);
    CPoint ptLogical = point;
    dc.DPtoLP(&ptLogical);
    // Before the first draw of a list there is no line height, and no line to point at.
    if (m_tm.tmHeight <= 0)
        return nullptr;
    CTwinlyDoc* pDoc = GetDocument();
    const int nLine = ptLogical.y / m_tm.tmHeight;
    // The range check also ensures that FindIndex below gets a valid index, so GetAt is not handed
    // a null position.
    if (nLine < 0 || nLine >= pDoc->m_listDuplicates.GetCount())
        return nullptr;
    if (prcLine) {
        const int nTop = nLine * m_tm.tmHeight + point.y - ptLogical.y;
        *prcLine = CRect(0, nTop, GetClientSize().cx, nTop + m_tm.tmHeight);
    }
    return static_cast<CFileInfo*>(
        pDoc->m_listDuplicates.GetAt(pDoc->m_listDuplicates.FindIndex(nLine)));
}

void CTwinlyView::OnLButtonDown(UINT nFlags, CPoint point) {
    if (CFileInfo* pInfo = EntryAt(point, nullptr)) {
        // The complement switches between 0 and 0xFF. The flag must hold only these two values: a
        // 1 would become 0xFE, which still counts as highlighted.
        pInfo->m_bHighlighted = static_cast<BYTE>(~pInfo->m_bHighlighted);
        GetDocument()->m_nHighlighted += pInfo->m_bHighlighted ? 1 : -1;
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    CScrollView::OnLButtonDown(nFlags, point);
}

void CTwinlyView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // OnScroll takes the horizontal action in the low byte and the vertical one in the high byte.
    // 0xFF in the low byte means no horizontal scrolling, so VK_NEXT with SB_PAGEDOWN, 3, sends
    // 0x03FF.
    constexpr UINT NO_ACTION = 0xFF;
    const struct {
        UINT m_nKey;
        UINT m_nAction;
    } arrKeys[] = {
        {VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN}, {VK_END, SB_BOTTOM},
        {VK_HOME, SB_TOP},     {VK_UP, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN},
    };
    for (const auto& key : arrKeys) {
        if (key.m_nKey == nChar)
            OnScroll((key.m_nAction << 8) | NO_ACTION, 0, TRUE);
    }
    CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
}

CString CTwinlyView::GetVisibleText() const {
    const CTwinlyDoc* pDoc = GetDocument();
    // Without a document or a first draw the text is empty; the height test also prevents a
    // division by zero.
    if (!pDoc || m_tm.tmHeight <= 0)
        return CString();
    const int nFirst = GetScrollPosition().y / m_tm.tmHeight;
    // One line is added for the entry cut off at the lower edge: a client height of 100 with lines
    // of 16 gives 6 + 1 = 7.
    const int nLines = GetClientSize().cy / m_tm.tmHeight + 1;
    CString strText;
    POSITION pos = pDoc->m_listDuplicates.FindIndex(nFirst);
    for (int i = 0; pos && i < nLines; ++i) {
        const auto* pInfo = static_cast<const CFileInfo*>(pDoc->m_listDuplicates.GetNext(pos));
        const CShownTexts texts = ShownTexts(*pInfo);
        // Keeps what follows the last space. If there is no space, ReverseFind gives -1, and
        // Mid(0) keeps the whole text.
        const CString strSize = texts.m_strSize.Mid(texts.m_strSize.ReverseFind(' ') + 1);
        strText += texts.m_strName + "  " + texts.m_strDateTime + "  " + strSize + "  " +
                   texts.m_strPath + (pInfo->m_bHighlighted ? "  (highlighted)\n" : "\n");
    }
    return strText;
}

// Answers WM_GETTEXT: wParam is the size of the caller's buffer and lParam its address. A size of
// zero returns before the address is used.
LRESULT CTwinlyView::OnGetText(WPARAM wParam, LPARAM lParam) {
    const CString strText = GetVisibleText();
    const int nMax = static_cast<int>(wParam);
    if (nMax <= 0)
        return 0;
    return static_cast<LRESULT>(
        CopyToBuffer(std::string_view(strText, static_cast<std::size_t>(strText.GetLength())),
                     reinterpret_cast<char*>(lParam), static_cast<std::size_t>(nMax)));
}

// The length leaves out the terminator, so a caller needs a buffer one larger. The text is built
// afresh for each message, so scrolling or highlighting in between can change its length.
LRESULT CTwinlyView::OnGetTextLength(WPARAM, LPARAM) {
    return GetVisibleText().GetLength();
}
