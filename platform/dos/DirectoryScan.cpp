#include "dos/DirectoryScan.h"

#include "FileStatus.h"
#include "Listing.h"
#include "PathResolver.h"
#include "WalkParts.h"
#include "dos/ShortName.h"

#include <utility>

void CDosDirectoryScan::Release() {
    m_pListing.Reset();
}

unsigned CDosDirectoryScan::First(const char* pszPattern, unsigned nAttrib) {
    Release();
    CDosPath path;
    if (!pszPattern || !CPathResolver::Split(pszPattern, path))
        return DOS_ERROR_PATH_NOT_FOUND;
    CListingRef listing;
    if (const unsigned nError =
            CPathResolver::OpenDirectory(path, listing, m_pWalk ? &m_pWalk->GetParts() : nullptr))
        return nError;
    m_nSearchAttrib = nAttrib;
    m_pattern = CDosPattern(path.m_strLast);
    m_nCurrent = 0;
    m_nEnd = listing->GetCount();
    if (!CDosPattern::HasWildcards(path.m_strLast)) {
        // One name: short names are unique in a directory, so it is the one entry to look at.
        char szShort[CShortName::MAX_LENGTH + 1];
        const CDosListing::CEntry* pEntry =
            CShortName::Normalize(path.m_strLast, szShort) ? listing->FindShort(szShort) : nullptr;
        if (!pEntry)
            return DOS_ERROR_FILE_NOT_FOUND;
        m_nCurrent = static_cast<std::uint32_t>(pEntry - &listing->GetEntry(0));
        m_nEnd = m_nCurrent + 1;
        m_pattern = CDosPattern("*.*"); // found by its name already
    }
    m_pListing = std::move(listing);
    return Advance() ? 0 : DOS_ERROR_FILE_NOT_FOUND;
}

unsigned CDosDirectoryScan::Next() {
    if (!m_pListing)
        return DOS_ERROR_NO_MORE_FILES;
    ++m_nCurrent;
    return Advance() ? 0 : DOS_ERROR_NO_MORE_FILES;
}

bool CDosDirectoryScan::Advance() {
    for (; m_nCurrent < m_nEnd; ++m_nCurrent) {
        const CDosListing::CEntry& entry = m_pListing->GetEntry(m_nCurrent);
        if (IsSearchedFor(entry.m_nAttrib, m_nSearchAttrib) && m_pattern.Matches(entry.m_szShort))
            return true;
    }
    Release();
    return false;
}

const char* CDosDirectoryScan::GetName() const {
    return m_pListing->GetEntry(m_nCurrent).m_szShort;
}

BYTE CDosDirectoryScan::GetAttrib() const {
    return m_pListing->GetEntry(m_nCurrent).m_nAttrib;
}

bool CDosDirectoryScan::ReadStatus(CDosStatus& status, int* pnError) const {
    const CDosListing::CEntry& entry = m_pListing->GetEntry(m_nCurrent);
    if (entry.m_bStatusLater) {
        int nError = 0;
        if (m_pListing->ReadStatus(entry, m_nSearchAttrib, status, nError))
            return true;
        if (pnError)
            *pnError = nError;
        return false;
    }
    status = {entry.m_nAttrib, entry.m_wTime, entry.m_wDate, entry.m_lSize, entry.m_fileId};
    return true;
}

bool CDosDirectoryScan::IsFindableLater() const {
    return m_pListing->IsFindableLater();
}

CDosLaterEntry CDosDirectoryScan::GetLaterEntry() const {
    const CDosListing::CEntry& entry = m_pListing->GetEntry(m_nCurrent);
    return {static_cast<std::uint32_t>(entry.m_nInode), LaterNameHash(m_pListing->HostName(entry))};
}

void CDosDirectoryScan::ReadStatusLater(CDosStatusDone pfnDone, void* pOwner, void* pItem) const {
    if (m_pWalk && m_pListing->GetEntry(m_nCurrent).m_bStatusLater &&
        m_pWalk->GetParts().m_statusReaders.Request(*m_pListing, m_nCurrent, m_nSearchAttrib,
                                                    pfnDone, pOwner, pItem))
        return;
    CDosStatus status;
    int nError = 0;
    const bool bFound = ReadStatus(status, &nError);
    pfnDone(pOwner, pItem, bFound ? &status : nullptr, nError);
}
