#include "engine/NameIndex.h"

#include "core/AnsiString.h"
#include "engine/FileInfo.h"
#include "engine/NameTable.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr int RETIRED_PER_FILE = 4;
constexpr std::size_t GROUPS_AT_A_TIME = 8192;

std::unique_ptr<CFileInfo> MakeRecord(const CString& strName, const CDosStatus& status,
                                      const CString& strDir) {
    auto pInfo = std::make_unique<CFileInfo>(strName, 0, 0, 0, strDir, 0);
    pInfo->SetStatus(status);
    return pInfo;
}

} // namespace

CNameIndex::CNameIndex() : m_pNames(std::make_unique<CNameTable>()), m_listRetired(10) {}

CNameIndex::~CNameIndex() {
    CObList listNone;
    Clear(listNone);
    ReleaseRetired(-1);
}

void CNameIndex::ReleaseRetired(int nCount) {
    for (int n = 0; (nCount < 0 || n < nCount) && !m_listRetired.IsEmpty(); ++n)
        delete m_listRetired.RemoveHead();
}

void CNameIndex::OnStatusRead(void* pIndex, void* pRecord, const CDosStatus* pStatus, int nError) {
    auto* pInfo = static_cast<CFileInfo*>(pRecord);
    if (pStatus) {
        pInfo->SetStatus(*pStatus);
        return;
    }
    auto* pThis = static_cast<CNameIndex*>(pIndex);
    const std::lock_guard lock(pThis->m_mutexGone);
    pThis->m_arrGone.push_back({pInfo, nError});
}

CDosWalk& CNameIndex::GetWalk() {
    if (!m_pWalk)
        m_pWalk = std::make_unique<CDosWalk>();
    return *m_pWalk;
}

void CNameIndex::Clear(CObList& listDuplicates) {
    // No status may be on its way to a record released here.
    EndWalk();
    m_arrGone.clear();
    m_arrLost.clear();
    ReleaseRetired(-1);
    if (m_bListOwnsRecords)
        m_listRetired.SpliceTail(listDuplicates);
    listDuplicates.RemoveAll();
    m_bListOwnsRecords = FALSE;
    for (CGroup& group : m_arrGroups)
        m_listRetired.SpliceTail(*group.m_pList);
    std::vector<CGroup>().swap(m_arrGroups);
    std::vector<CString>().swap(m_arrDirs);
    std::vector<CDosStatus>().swap(m_arrFirstStatus);
    m_pNames = std::make_unique<CNameTable>();
    m_nNames = 0;
}

std::uint32_t CNameIndex::DirectoryOf(const CString& strDir) {
    // A directory's files come together but for those after a subdirectory, under the same text.
    if (m_arrDirs.empty() || static_cast<LPCSTR>(m_arrDirs.back()) != static_cast<LPCSTR>(strDir))
        m_arrDirs.push_back(strDir);
    return static_cast<std::uint32_t>(m_arrDirs.size() - 1);
}

void CNameIndex::Add(const CFoundFile& file, const CString& strDir) {
    ReleaseRetired(RETIRED_PER_FILE);
    CDosStatus status = file.m_status;
    const bool bLater = file.m_pScan && file.m_pScan->IsFindableLater();
    // Where the file cannot be found again, its status is read now; then it may have none, and
    // counts as found all the same, as where it is looked at only once the walk is over.
    int nError = 0;
    const bool bStatus = !file.m_pScan || bLater || file.m_pScan->ReadStatus(status, &nError);
    bool bAdded = false;
    CNameEntry& name = m_pNames->FindOrAdd(file.m_pszName, bAdded);
    if (bAdded) {
        ++m_nNames;
        name.m_nDir = DirectoryOf(strDir);
        if (bLater) {
            const CDosLaterEntry later = file.m_pScan->GetLaterEntry();
            name.m_nState = CNameEntry::FIRST_LATER;
            name.m_nKey = later.m_nInode;
            name.m_wNameHash = later.m_wNameHash;
        } else if (!bStatus) {
            name.m_nState = CNameEntry::FIRST_LOST;
            name.m_nKey = static_cast<std::uint32_t>(nError);
        } else {
            name.m_nState = CNameEntry::FIRST_ASIDE;
            name.m_nKey = static_cast<std::uint32_t>(m_arrFirstStatus.size());
            m_arrFirstStatus.push_back(status);
        }
        return;
    }
    if (name.m_nState != CNameEntry::GROUPED) {
        m_arrGroups.push_back({CString(name.m_szName), std::make_unique<CObList>(10), name.m_nDir,
                               name.m_nKey, name.m_wNameHash, name.m_nState});
        name.m_nState = CNameEntry::GROUPED;
        name.m_nKey = static_cast<std::uint32_t>(m_arrGroups.size() - 1);
    }
    CGroup& group = m_arrGroups[name.m_nKey];
    if (!bStatus) {
        NoteLost(group.m_strName, strDir, nError);
        return;
    }
    std::unique_ptr<CFileInfo> pInfo = MakeRecord(group.m_strName, status, strDir);
    // The walk goes on while another thread looks at the file.
    if (bLater)
        file.m_pScan->ReadStatusLater(&OnStatusRead, this, pInfo.get());
    group.m_pList->AddHead(pInfo.release());
}

BOOL CNameIndex::Contains(LPCSTR lpszName) const {
    return m_pNames->Find(lpszName) != nullptr;
}

void CNameIndex::DropGone() {
    for (const CGone& gone : m_arrGone) {
        auto* pInfo = static_cast<CFileInfo*>(gone.m_pRecord);
        const CNameEntry* pName = m_pNames->Find(pInfo->m_strName);
        CObList& list = *m_arrGroups[pName->m_nKey].m_pList;
        list.RemoveAt(list.Find(pInfo));
        NoteLost(pInfo->m_strName, pInfo->m_strPath, gone.m_nError);
        delete pInfo;
    }
    m_arrGone.clear();
}

void CNameIndex::NoteLost(const CString& strName, const CString& strDir, int nError) {
    // A file mounted there from elsewhere is one no search lists, and no loss.
    if (nError != 0)
        m_arrLost.push_back({strName, strDir, nError});
}

void CNameIndex::ReportLost() {
    std::vector<CLostFile> arrLost;
    arrLost.swap(m_arrLost);
    if (!m_fnLost)
        return;
    // Readers hand their losses over in any order: the list's order says them the same way in
    // every run.
    std::sort(arrLost.begin(), arrLost.end(), [](const CLostFile& a, const CLostFile& b) {
        const int nOrder = lstrcmp(a.m_strName, b.m_strName);
        return nOrder != 0 ? nOrder < 0 : a.m_strDir.Compare(b.m_strDir) < 0;
    });
    for (const CLostFile& lost : arrLost)
        m_fnLost(lost.m_strDir + lost.m_strName, lost.m_nError);
}

void CNameIndex::AddFirstRecords() {
    // A few thousand groups at a time: what the look-up needs on the side stays small beside
    // the records.
    for (std::size_t nFirst = 0; nFirst < m_arrGroups.size(); nFirst += GROUPS_AT_A_TIME)
        AddFirstRecords(nFirst, std::min(m_arrGroups.size(), nFirst + GROUPS_AT_A_TIME));
}

void CNameIndex::AddFirstRecords(std::size_t nFirst, std::size_t nEnd) {
    std::vector<CDosLaterRequest> arrRequests;
    for (std::size_t i = nFirst; i < nEnd; ++i) {
        const CGroup& group = m_arrGroups[i];
        if (group.m_nFirstState != CNameEntry::FIRST_LATER)
            continue;
        CDosLaterRequest& request = arrRequests.emplace_back();
        request.m_pszDirectory = m_arrDirs[group.m_nFirstDir];
        request.m_pszName = group.m_strName;
        request.m_entry = {group.m_nFirstKey, group.m_wFirstNameHash};
    }
    GetWalk().FindLaterStatus(arrRequests.data(), arrRequests.size());
    auto itRequest = arrRequests.begin();
    for (std::size_t i = nFirst; i < nEnd; ++i) {
        CGroup& group = m_arrGroups[i];
        const CString& strDir = m_arrDirs[group.m_nFirstDir];
        const CDosStatus* pStatus = nullptr;
        if (group.m_nFirstState == CNameEntry::FIRST_ASIDE)
            pStatus = &m_arrFirstStatus[group.m_nFirstKey];
        else if (group.m_nFirstState == CNameEntry::FIRST_LOST)
            NoteLost(group.m_strName, strDir, static_cast<int>(group.m_nFirstKey));
        else if (const CDosLaterRequest& request = *itRequest++; request.m_bFound)
            pStatus = &request.m_status;
        else
            NoteLost(group.m_strName, strDir, request.m_nError);
        if (pStatus)
            group.m_pList->AddTail(MakeRecord(group.m_strName, *pStatus, strDir).release());
    }
}

void CNameIndex::BuildList(CObList& listDuplicates) {
    assert(listDuplicates.IsEmpty() && "the list is built only after Clear");
    // The first files' status is found with the walk, which hands over every status on its way
    // before it goes.
    ReleaseRetired(-1);
    AddFirstRecords();
    EndWalk();
    DropGone();
    std::erase_if(m_arrGroups, [this](CGroup& group) {
        if (group.m_pList->GetCount() >= 2)
            return false;
        m_listRetired.SpliceTail(*group.m_pList);
        return true;
    });
    ReleaseRetired(-1);
    // Inserting every group by a walk from the head of the list would be quadratic in the number
    // of duplicated names; sorting the groups once gives the same list.
    std::sort(m_arrGroups.begin(), m_arrGroups.end(), [](const CGroup& a, const CGroup& b) {
        return lstrcmp(a.m_strName, b.m_strName) < 0;
    });
    for (CGroup& group : m_arrGroups)
        listDuplicates.SpliceTail(*group.m_pList);
    std::vector<CGroup>().swap(m_arrGroups);
    m_bListOwnsRecords = TRUE;
    ReportLost();
}

void CNameIndex::RemoveListed(CObList& listDuplicates, POSITION pos) {
    if (m_bListOwnsRecords)
        delete listDuplicates.GetAt(pos);
    listDuplicates.RemoveAt(pos);
}
