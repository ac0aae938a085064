// The list view: it draws the duplicate list and runs the program's own commands.
#pragma once

#include "afx/ScrollView.h"
#include "core/String.h"
#include "win/Gdi.h"

class CCmdUI;
class CFileInfo;
class CStatusBar;
class CTwinlyDoc;

class CTwinlyView : public CScrollView {
    DECLARE_DYNCREATE(CTwinlyView)
public:
    CTwinlyView();
    ~CTwinlyView() override;

    CTwinlyDoc* GetDocument() const;

    // Draws the entries that meet the clip box, one per line: name, date and time, size and
    // directory, highlighted entries in inverted colours. On the screen it also sets the
    // scroll sizes from the list; an empty list draws nothing and changes nothing.
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;

    // Printing (TwinlyViewPrint.cpp): the Print dialog, the page count from the printer's line
    // and page heights, each page a band of the list one printable height tall, nothing at
    // the end.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // Walks one directory tree depth first from a pattern such as c:\dos\*.*, handing every
    // file to the document and showing progress in pane 0. Lets one pending message through on
    // entering and on leaving each directory, and stops when the document's searching flag
    // is cleared. TRUE when the walk ran to its end, FALSE when it was cancelled.
    static BOOL ScanDirectory(CString strPattern, CTwinlyDoc* pDoc, CStatusBar* pStatusBar);

    // The metrics of the last draw of a non-empty list: tmHeight is the line height.
    TEXTMETRIC m_tm;

protected:
    void OnFileSearch();
    void OnFileCancelSearch();
    void OnFileDrives();
    void OnFileDeleteFiles();
    void OnLButtonDown(UINT nFlags, CPoint point);
    // Resting the mouse on an entry shows where its file is on the host, or that it has gone.
    void OnMouseHover(UINT nFlags, CPoint point);
    // The entry on the line at point (client coordinates), with that line's place in them;
    // nullptr below the list, and before the first draw of a list, which has no line height.
    CFileInfo* EntryAt(CPoint point, CRect* prcLine);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // The window's text is what it shows, a line of text per visible entry, for screen readers.
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    CString GetVisibleText() const;
    void OnUpdateFileCancelSearch(CCmdUI* pCmdUI);
    void OnUpdateFileDeleteFiles(CCmdUI* pCmdUI);
    void OnUpdateFilePrint(CCmdUI* pCmdUI);
    void OnUpdateFileSaveAs(CCmdUI* pCmdUI);
    void OnUpdateFileSearch(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
