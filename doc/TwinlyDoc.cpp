#include "doc/TwinlyDoc.h"

#include "core/AnsiString.h"
#include "core/Archive.h"
#include "doc/FileInfo.h"
#include "dos/Find.h"

#include <algorithm>
#include <cassert>
#include <vector>

IMPLEMENT_DYNCREATE(CTwinlyDoc, CDocument)

CTwinlyDoc::CTwinlyDoc()
    : m_bDrivesSelected(FALSE), m_bSearching(FALSE), m_nHighlighted(0), m_mapNames(10),
      m_listDuplicates(10) {}

CTwinlyDoc::~CTwinlyDoc() { ClearIndex(); }

void CTwinlyDoc::Serialize(CArchive& ar) { m_listDuplicates.Serialize(ar); }

BOOL CTwinlyDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_sizeDoc = CSize(0, 0);
    return TRUE;
}

void CTwinlyDoc::ClearIndex() {
    POSITION pos = m_mapNames.GetStartPosition();
    while (pos) {
        CString strName;
        CObject* pGroup = nullptr;
        m_mapNames.GetNextAssoc(pos, strName, pGroup);
        CObList* pList = static_cast<CObList*>(pGroup);
        for (POSITION posRecord = pList->GetHeadPosition(); posRecord;)
            delete pList->GetNext(posRecord);
        delete pList;
    }
    m_mapNames.RemoveAll();
    m_listDuplicates.RemoveAll();
    m_nHighlighted = 0;
}

void CTwinlyDoc::AddFile(const _find_t& entry, const CString& strDir) {
    CObject* pGroup = nullptr;
    if (m_mapNames.Lookup(entry.name, pGroup)) {
        CObList* pList = static_cast<CObList*>(pGroup);
        // Every record of a group shares the name text of the group's first record.
        const CString& strName = static_cast<CFileInfo*>(pList->GetHead())->m_strName;
        pList->AddHead(
            new CFileInfo(strName, entry.wr_time, entry.wr_date, entry.size, strDir, 0));
        return;
    }
    const CString strName(entry.name);
    CObList* pList = new CObList(10);
    pList->AddHead(new CFileInfo(strName, entry.wr_time, entry.wr_date, entry.size, strDir, 0));
    m_mapNames.SetAt(strName, pList);
}

void CTwinlyDoc::BuildDuplicateList() {
    assert(m_listDuplicates.IsEmpty() && "the duplicate list is built only after ClearIndex");
    // Inserting every group by a walk from the head of the list would be quadratic in the
    // number of duplicated names; sorting the groups once gives the same list.
    struct CGroup {
        CString m_strName;
        CObList* m_pList;
    };
    std::vector<CGroup> arrGroups;
    POSITION pos = m_mapNames.GetStartPosition();
    while (pos) {
        CGroup group;
        CObject* pGroup = nullptr;
        m_mapNames.GetNextAssoc(pos, group.m_strName, pGroup);
        group.m_pList = static_cast<CObList*>(pGroup);
        if (group.m_pList->GetCount() >= 2)
            arrGroups.push_back(std::move(group));
    }
    std::sort(arrGroups.begin(), arrGroups.end(), [](const CGroup& a, const CGroup& b) {
        return lstrcmp(a.m_strName, b.m_strName) < 0;
    });
    for (const CGroup& group : arrGroups) {
        for (POSITION posRecord = group.m_pList->GetHeadPosition(); posRecord;)
            m_listDuplicates.AddTail(group.m_pList->GetNext(posRecord));
    }
}
