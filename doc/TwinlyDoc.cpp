#include "doc/TwinlyDoc.h"

#include "core/AnsiString.h"
#include "core/Archive.h"
#include "core/Exception.h"
#include "doc/FileInfo.h"
#include "dos/Find.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(CTwinlyDoc, CDocument)

CTwinlyDoc::CTwinlyDoc()
    : m_bDrivesSelected(FALSE), m_bSearching(FALSE), m_nHighlighted(0), m_mapNames(10),
      m_listDuplicates(10), m_listRetired(10) {}

CTwinlyDoc::~CTwinlyDoc() {
    ClearIndex();
    ReleaseRetired(-1);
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

CObList* CTwinlyDoc::GroupList(CObject* pGroup) {
    return pGroup->IsKindOf(RUNTIME_CLASS(CObList)) ? static_cast<CObList*>(pGroup) : nullptr;
}

void CTwinlyDoc::ReleaseGroup(CObject* pGroup) {
    if (!pGroup)
        return;
    CObList* pList = GroupList(pGroup);
    if (!pList) {
        delete pGroup;
        return;
    }
    for (POSITION posRecord = pList->GetHeadPosition(); posRecord;)
        delete pList->GetNext(posRecord);
    delete pList;
}

void CTwinlyDoc::ReleaseRetired(int nCount) {
    int n = 0;
    for (; (nCount < 0 || n < nCount) && !m_listRetired.IsEmpty(); ++n)
        delete m_listRetired.RemoveHead();
    CObject* pGroup = nullptr;
    for (; (nCount < 0 || n < nCount) && m_mapRetired.RemoveFirst(pGroup); ++n)
        ReleaseGroup(pGroup);
}

// A million records take most of a second to release one by one; a new search must not wait
// for that before its first message step. The old index and list are put aside whole, and
// AddFile releases a few of their records for every file it adds, so the blocks freed are the
// ones the new records take and the memory does not grow. What is left when the list is built
// goes then.
void CTwinlyDoc::ClearIndex() {
    ReleaseRetired(-1);
    DosForgetLaterStatus();
    m_mapRetired.Swap(m_mapNames);
    if (m_bListOwnsRecords)
        m_listRetired.Swap(m_listDuplicates);
    m_listDuplicates.RemoveAll();
    m_bListOwnsRecords = FALSE;
    m_arrDuplicateGroups.clear();
    m_nHighlighted = 0;
}

void CTwinlyDoc::AddFile(_find_t& entry, const CString& strDir) {
    ReleaseRetired(RETIRED_PER_FILE);
    // Every record of a group shares the name text of the index's key.
    const CString* pName = nullptr;
    CObject*& rpGroup = m_mapNames.FindOrAdd(entry.name, pName);
    if (rpGroup && _dos_findstatus(&entry) != 0)
        return;
    auto pInfo =
        std::make_unique<CFileInfo>(*pName, entry.wr_time, entry.wr_date, entry.size, strDir, 0);
    if (entry.status_later)
        pInfo->SetLater(entry.later);
    else
        pInfo->SetFileId(entry.file_id);
    if (!rpGroup) {
        rpGroup = pInfo.release();
        return;
    }
    if (CObList* pList = GroupList(rpGroup)) {
        pList->AddHead(pInfo.release());
        return;
    }
    // The second record of a name: only now does it need a group list.
    auto pList = std::make_unique<CObList>(10);
    pList->AddHead(rpGroup);
    pList->AddHead(pInfo.release());
    rpGroup = pList.release();
    m_arrDuplicateGroups.push_back(CDuplicateGroup{*pName, &rpGroup});
}

// Only a name's first record can be without its status, and it is the last of its group.
void CTwinlyDoc::FindLaterStatus() {
    std::vector<CDosLaterRequest> arrRequests;
    std::vector<CDuplicateGroup*> arrGroups;
    for (CDuplicateGroup& group : m_arrDuplicateGroups) {
        auto* pInfo = static_cast<CFileInfo*>(GroupList(*group.m_ppGroup)->GetTail());
        if (!pInfo->IsStatusLater())
            continue;
        CDosLaterRequest request;
        request.m_pszDirectory = pInfo->m_strPath;
        request.m_pszName = pInfo->m_strName;
        request.m_entry = pInfo->GetLater();
        arrRequests.push_back(request);
        arrGroups.push_back(&group);
    }
    DosFindLaterStatus(arrRequests.data(), arrRequests.size());
    DosForgetLaterStatus();
    bool bDropped = false;
    for (std::size_t i = 0; i < arrRequests.size(); ++i) {
        CObList* pList = GroupList(*arrGroups[i]->m_ppGroup);
        if (arrRequests[i].m_bFound) {
            static_cast<CFileInfo*>(pList->GetTail())->SetStatus(arrRequests[i].m_status);
            continue;
        }
        delete pList->RemoveTail();
        if (pList->GetCount() >= 2)
            continue;
        // The name's one record left stands in the index by itself again.
        *arrGroups[i]->m_ppGroup = pList->RemoveHead();
        delete pList;
        arrGroups[i]->m_ppGroup = nullptr;
        bDropped = true;
    }
    if (bDropped)
        std::erase_if(m_arrDuplicateGroups,
                      [](const CDuplicateGroup& group) { return group.m_ppGroup == nullptr; });
}

void CTwinlyDoc::BuildDuplicateList() {
    assert(m_listDuplicates.IsEmpty() && "the duplicate list is built only after ClearIndex");
    ReleaseRetired(-1);
    FindLaterStatus();
    // Inserting every group by a walk from the head of the list would be quadratic in the
    // number of duplicated names; sorting the groups once gives the same list.
    std::sort(m_arrDuplicateGroups.begin(), m_arrDuplicateGroups.end(),
              [](const CDuplicateGroup& a, const CDuplicateGroup& b) {
                  return lstrcmp(a.m_lpszName, b.m_lpszName) < 0;
              });
    for (const CDuplicateGroup& group : m_arrDuplicateGroups) {
        std::unique_ptr<CObList> pList(GroupList(*group.m_ppGroup));
        *group.m_ppGroup = nullptr;
        m_listDuplicates.SpliceTail(*pList);
    }
    std::vector<CDuplicateGroup>().swap(m_arrDuplicateGroups);
    m_bListOwnsRecords = TRUE;
}

void CTwinlyDoc::RemoveListed(POSITION pos) {
    if (m_bListOwnsRecords)
        delete m_listDuplicates.GetAt(pos);
    m_listDuplicates.RemoveAt(pos);
}
