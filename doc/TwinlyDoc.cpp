#include "doc/TwinlyDoc.h"

#include "afx/FrameWnd.h"
#include "core/AnsiString.h"
#include "core/Archive.h"
#include "core/Exception.h"
#include "doc/FileInfo.h"
#include "dos/Find.h"
#include "win/MessageQueue.h"

#include <algorithm>
#include <cassert>
#include <vector>

IMPLEMENT_DYNCREATE(CTwinlyDoc, CDocument)

CTwinlyDoc::CTwinlyDoc()
    : m_bDrivesSelected(FALSE), m_bSearching(FALSE), m_nHighlighted(0), m_mapNames(10),
      m_listDuplicates(10) {}

CTwinlyDoc::~CTwinlyDoc() {
    ClearIndex();
}

void CTwinlyDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        m_listDuplicates.Serialize(ar);
        return;
    }
    // A record reads nothing back, so a saved list cannot be restored and its entries never
    // enter the list: only an empty saved list opens; any record, even the one of a list of
    // one entry, makes the file one of an unexpected format.
    ar.SetLoadClasses({RUNTIME_CLASS(CFileInfo)});
    CObList listRead;
    listRead.Serialize(ar);
    if (listRead.IsEmpty())
        return;
    for (POSITION pos = listRead.GetHeadPosition(); pos;)
        delete listRead.GetNext(pos);
    throw CArchiveException(CArchiveException::badClass);
}

BOOL CTwinlyDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_sizeDoc = CSize(0, 0);
    return TRUE;
}

void CTwinlyDoc::ClearIndex() {
    POSITION pos = m_mapNames.GetStartPosition();
    while (pos) {
        LPCSTR lpszName = nullptr;
        CObject* pGroup = nullptr;
        m_mapNames.GetNextAssoc(pos, lpszName, pGroup);
        CObList* pList = static_cast<CObList*>(pGroup);
        for (POSITION posRecord = pList->GetHeadPosition(); posRecord;)
            delete pList->GetNext(posRecord);
        delete pList;
    }
    m_mapNames.RemoveAll();
    m_arrDuplicateGroups.clear();
    m_listDuplicates.RemoveAll();
    m_nHighlighted = 0;
}

void CTwinlyDoc::AddFile(const _find_t& entry, const CString& strDir) {
    // Every record of a group shares the name text of the index's key.
    const CString* pName = nullptr;
    CObject*& rpGroup = m_mapNames.FindOrAdd(entry.name, pName);
    if (!rpGroup)
        rpGroup = new CObList(10);
    auto* pList = static_cast<CObList*>(rpGroup);
    auto* pInfo = new CFileInfo(*pName, entry.wr_time, entry.wr_date, entry.size, strDir, 0);
    pInfo->SetFileId(entry.file_id);
    pList->AddHead(pInfo);
    if (pList->GetCount() == 2)
        m_arrDuplicateGroups.push_back(CDuplicateGroup{*pName, pList});
}

void CTwinlyDoc::BuildDuplicateList() {
    assert(m_listDuplicates.IsEmpty() && "the duplicate list is built only after ClearIndex");
    // Inserting every group by a walk from the head of the list would be quadratic in the
    // number of duplicated names; sorting the groups once gives the same list.
    std::sort(m_arrDuplicateGroups.begin(), m_arrDuplicateGroups.end(),
              [](const CDuplicateGroup& a, const CDuplicateGroup& b) {
                  return lstrcmp(a.m_lpszName, b.m_lpszName) < 0;
              });
    for (const CDuplicateGroup& group : m_arrDuplicateGroups) {
        for (POSITION posRecord = group.m_pList->GetHeadPosition(); posRecord;)
            m_listDuplicates.AddTail(group.m_pList->GetNext(posRecord));
    }
}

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

BOOL CTwinlyDoc::CanCloseFrame(CFrameWnd* pFrame) {
    if (!m_bSearchRunning)
        return CDocument::CanCloseFrame(pFrame);
    m_bSearching = FALSE;
    m_hWndCloseAfterSearch = pFrame->GetSafeHwnd();
    return FALSE;
}
