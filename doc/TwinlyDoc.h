// The application's one document: the drives chosen for searching, the search state, the
// name index that a search fills with one record per file found, and the sorted list of every
// record whose name occurs more than once.
#pragma once

#include "afx/Document.h"
#include "afx/Geometry.h"
#include "core/MapStringToOb.h"
#include "core/ObList.h"
#include "core/String.h"

#include <vector>

struct _find_t;

class CTwinlyDoc : public CDocument {
    DECLARE_DYNCREATE(CTwinlyDoc)
public:
    CTwinlyDoc();
    ~CTwinlyDoc() override;

    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;

    // Empties the index and the duplicate list and clears the count of highlighted entries. The
    // records and group lists are released while the next search files its own (AddFile) and
    // at the latest when it builds its list.
    void ClearIndex();
    // Files a new record for one directory-search entry at the head of its name's group. An
    // entry that came without its status gets it here when its name is known already (and is
    // passed over when its file has gone since); a name's first record waits for it until
    // the list is built, as most names are found once and never listed.
    void AddFile(_find_t& entry, const CString& strDir);
    // Fills the empty duplicate list: names ascending in lstrcmp order, each group of two or
    // more records in its own order (most recently found first). A record whose file has gone
    // since it was found, as its status was being looked for, is left out.
    void BuildDuplicateList();
    // Takes the entry at pos out of the duplicate list and releases its record (Delete Files).
    void RemoveListed(POSITION pos);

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
    // Key: a file name. Value: the name's only record, a CFileInfo, while the name has been
    // found once (as most names are), else its group list, most recently found first; once
    // the duplicate list is built, nullptr for a name it lists.
    CMapStringToOb m_mapNames;
    // Building the list links the nodes of the group lists into it, instead of giving every
    // listed record a second node: the list it builds owns its records, and the emptied group
    // lists are gone. A list filled by other hands owns nothing.
    CObList m_listDuplicates;

    // The group list an index value is, or nullptr when it is a name's only record.
    static CObList* GroupList(CObject* pGroup);

private:
    static constexpr int RETIRED_PER_FILE = 4;

    static void ReleaseGroup(CObject* pGroup);
    // Gives the records still without their status theirs; drops the groups that have fewer
    // than two records left.
    void FindLaterStatus();
    // Releases nCount names or records of what ClearIndex put aside, or all of it for -1.
    void ReleaseRetired(int nCount);

    BOOL m_bSearchRunning = FALSE;
    CFrameWnd* m_pFrameToClose = nullptr; // the frame that asked to close during the search

    // Every group that has reached two records, in the order it did: building the list then
    // sorts these instead of going through every name of the index.
    struct CDuplicateGroup {
        LPCSTR m_lpszName;   // the index's key text
        CObject** m_ppGroup; // the index's value: the group list
    };
    std::vector<CDuplicateGroup> m_arrDuplicateGroups;
    BOOL m_bListOwnsRecords = FALSE; // m_listDuplicates is the one BuildDuplicateList built
    // The index and the built list before the last ClearIndex, not yet released.
    CMapStringToOb m_mapRetired;
    CObList m_listRetired;
};
