// The application's one document: the drives chosen for searching, the search state, the
// name index that a search fills with one record per file found, and the sorted list of every
// record whose name occurs more than once.
#pragma once

#include "afx/Document.h"
#include "afx/Geometry.h"
#include "core/ObList.h"
#include "core/String.h"
#include "engine/NameIndex.h"
#include "engine/SearchTarget.h"

class CTwinlyDoc : public CDocument, public CSearchTarget {
    DECLARE_DYNCREATE(CTwinlyDoc)
public:
    CTwinlyDoc();
    ~CTwinlyDoc() override;

    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;

    // Empties the index and the duplicate list and clears the count of highlighted entries.
    void ClearIndex();
    // Files a new record for one file the walk found, at the head of its name's group.
    void AddFile(const CFoundFile& entry, const CString& strDir) override;
    // Fills the empty duplicate list: names ascending in lstrcmp order, each group of two or
    // more records in its own order (most recently found first).
    void BuildDuplicateList() override;
    CDosWalk& GetWalk() override { return m_mapNames.GetWalk(); }
    void EndWalk() override { m_mapNames.EndWalk(); }
    // Takes the entry at pos out of the duplicate list and releases its record (Delete Files).
    void RemoveListed(POSITION pos);

    int GetNameCount() const override { return m_mapNames.GetCount(); }
    int GetListedCount() const override { return m_listDuplicates.GetCount(); }

    // A search of the window runs between these two; the walk stops early when m_bSearching
    // is cleared. EndSearch answers the frame that asked to close meanwhile, for the caller to
    // close now, or nullptr.
    void BeginSearch();
    [[nodiscard]] CFrameWnd* EndSearch();
    // TRUE from BeginSearch to EndSearch, also after a cancel until the walk has unwound.
    BOOL IsSearchRunning() const { return m_bSearchRunning; }
    // While a search runs, the window closes only once the walk has unwound, never under its
    // feet: the search is cancelled, and the frame is kept for EndSearch to hand back.
    BOOL CanCloseFrame(CFrameWnd* pFrame) override;

    CSize m_sizeDoc;
    CString m_strDrives;
    BOOL m_bDrivesSelected;
    BOOL m_bSearching;
    int m_nHighlighted;
    // The name index: every name found, and the records of those found twice or more.
    CNameIndex m_mapNames;
    // Once built, it owns its records; a list filled by other hands owns nothing.
    CObList m_listDuplicates;

private:
    BOOL m_bSearchRunning = FALSE;
    CFrameWnd* m_pFrameToClose = nullptr; // the frame that asked to close during the search
};
