#include "dos/Find.h"

#include "DriveRoot.h"
#include "FileStatus.h"
#include "Listing.h"
#include "PathResolver.h"
#include "dos/DosDate.h"
#include "dos/DriveTable.h"
#include "dos/ShortName.h"

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace {

constexpr unsigned FILTERING_BITS = _A_HIDDEN | _A_SYSTEM | _A_SUBDIR;
constexpr std::size_t LABEL_NAME_FIELD = 8;
constexpr std::size_t LABEL_LENGTH = 11;

bool IsWanted(BYTE nEntryAttrib, unsigned nSearchAttrib) {
    return (nEntryAttrib & FILTERING_BITS & ~nSearchAttrib) == 0;
}

void FillStatus(_find_t& find, const CDosStatus& status) {
    find.attrib = status.attrib;
    find.wr_time = status.wr_time;
    find.wr_date = status.wr_date;
    find.size = status.size;
    find.file_id = status.file_id;
    find.status_later = false;
}

void Fill(_find_t& find, const CDosListing::CEntry& entry) {
    FillStatus(find,
               {entry.m_nAttrib, entry.m_wTime, entry.m_wDate, entry.m_lSize, entry.m_fileId});
    std::memcpy(find.name, entry.m_szShort, sizeof find.name);
}

// An entry read without its status comes so only to a find that asked for it; for others its
// status is read now, and it is passed over when its file has gone.
bool FillFrom(_find_t& find, const CDosListing& listing, const CDosListing::CEntry& entry,
              unsigned nSearchAttrib) {
    Fill(find, entry);
    if (!entry.m_bStatusLater)
        return true;
    if (nSearchAttrib & DOS_FIND_STATUS_LATER) {
        find.status_later = true;
        find.later = {entry.m_nInode, LaterNameHash(listing.HostName(entry))};
        return true;
    }
    CDosStatus status;
    if (!listing.ReadStatus(entry, status))
        return false;
    FillStatus(find, status);
    return true;
}

// "BACKUP_2024" is listed as "BACKUP_2.024": the label read as a name and an extension.
std::string LabelName(const std::string& strLabel) {
    std::string strName = strLabel.substr(0, LABEL_LENGTH);
    if (strName.size() > LABEL_NAME_FIELD)
        strName.insert(LABEL_NAME_FIELD, 1, '.');
    return strName;
}

// The label carries the date of the root directory, as a label entry of a DOS disk
// carries the date it was written.
unsigned FindLabel(const CDosPath& path, _find_t& find) {
    std::string strLabel;
    struct stat st;
    const int fdRoot = DosDriveRootFd(path.m_chDrive);
    if (fdRoot < 0 || fstat(fdRoot, &st) != 0)
        return DOS_ERROR_PATH_NOT_FOUND;
    if (!path.m_arrDirs.empty() || !DosGetVolumeLabel(path.m_chDrive, strLabel))
        return DOS_ERROR_FILE_NOT_FOUND;
    const std::string strName = LabelName(strLabel);
    if (!CDosPattern(path.m_strLast).Matches(strName))
        return DOS_ERROR_FILE_NOT_FOUND;
    CDosListing::CEntry entry;
    entry.m_nAttrib = _A_VOLID;
    const CDosDateTime dt = CDosDate::FromUnixTime(st.st_mtime);
    entry.m_wTime = dt.m_wTime;
    entry.m_wDate = dt.m_wDate;
    std::memcpy(entry.m_szShort, strName.c_str(), strName.size() + 1);
    Fill(find, entry);
    return 0;
}

} // namespace

_find_t::~_find_t() {
    Release();
}

void _find_t::Release() {
    if (m_pListing)
        std::exchange(m_pListing, nullptr)->Release();
}

bool _find_t::Advance() {
    while (m_pListing && m_nNext < m_pListing->GetCount()) {
        const CDosListing::CEntry& entry = m_pListing->GetEntry(m_nNext++);
        if (IsWanted(entry.m_nAttrib, m_nSearchAttrib) && m_pattern.Matches(entry.m_szShort) &&
            FillFrom(*this, *m_pListing, entry, m_nSearchAttrib))
            return true;
    }
    Release();
    return false;
}

unsigned _dos_findfirst(const char* pszPattern, unsigned nAttrib, _find_t* pFind) {
    pFind->Release();
    CDosPath path;
    if (!pszPattern || !CPathResolver::Split(pszPattern, path))
        return DOS_ERROR_PATH_NOT_FOUND;
    if (nAttrib & _A_VOLID)
        return FindLabel(path, *pFind);
    CListingRef listing;
    if (const unsigned nError =
            CPathResolver::OpenDirectory(path, listing, (nAttrib & DOS_FIND_STATUS_LATER) != 0))
        return nError;
    if (!CDosPattern::HasWildcards(path.m_strLast)) {
        char szShort[CShortName::MAX_LENGTH + 1];
        const CDosListing::CEntry* pEntry =
            CShortName::Normalize(path.m_strLast, szShort) ? listing->FindShort(szShort) : nullptr;
        // Nothing is held for a later _dos_findstatus: the status comes now.
        if (!pEntry || !IsWanted(pEntry->m_nAttrib, nAttrib) ||
            !FillFrom(*pFind, *listing.Get(), *pEntry, nAttrib & ~DOS_FIND_STATUS_LATER))
            return DOS_ERROR_FILE_NOT_FOUND;
        return 0;
    }
    pFind->m_pListing = listing.Detach();
    pFind->m_nNext = 0;
    pFind->m_nSearchAttrib = nAttrib;
    pFind->m_pattern = CDosPattern(path.m_strLast);
    return pFind->Advance() ? 0 : DOS_ERROR_FILE_NOT_FOUND;
}

unsigned _dos_findnext(_find_t* pFind) {
    return pFind->Advance() ? 0 : DOS_ERROR_NO_MORE_FILES;
}

unsigned _dos_findstatus(_find_t* pFind) {
    if (!pFind->status_later)
        return 0;
    // Advance has moved past the entry it filled in, and holds its listing until the next call.
    CDosStatus status;
    if (!pFind->m_pListing || pFind->m_nNext == 0 ||
        !pFind->m_pListing->ReadStatus(pFind->m_pListing->GetEntry(pFind->m_nNext - 1), status))
        return DOS_ERROR_FILE_NOT_FOUND;
    FillStatus(*pFind, status);
    return 0;
}
