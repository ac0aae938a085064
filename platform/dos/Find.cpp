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

constexpr std::size_t LABEL_NAME_FIELD = 8;
constexpr std::size_t LABEL_LENGTH = 11;

void FillStatus(_find_t& find, const CDosStatus& status) {
    find.attrib = status.attrib;
    find.wr_time = status.wr_time;
    find.wr_date = status.wr_date;
    find.size = status.size;
    find.file_id = status.file_id;
}

// "BACKUP_2024" is listed as "BACKUP_2.024": the label read as a name and an extension.
std::string LabelName(const std::string& strLabel) {
    std::string strName = strLabel.substr(0, LABEL_LENGTH);
    if (strName.size() > LABEL_NAME_FIELD)
        strName.insert(LABEL_NAME_FIELD, 1, '.');
    return strName;
}

// The label carries the date of the root directory when the table was read, as a label entry
// of a DOS disk carries the date it was written.
unsigned FindLabel(const CDosPath& path, _find_t& find) {
    std::string strLabel;
    std::string strRoot;
    if (!DosGetDriveRoot(path.m_chDrive, strRoot))
        return DOS_ERROR_PATH_NOT_FOUND;
    // Known since the table was read: listing the label asks the drive nothing, so that a
    // server that does not answer keeps no one waiting. A root still being opened dates it
    // 1980.
    std::time_t nModified = 0;
    DosDriveRootModified(path.m_chDrive, nModified);
    if (!path.m_arrDirs.empty() || !DosGetVolumeLabel(path.m_chDrive, strLabel))
        return DOS_ERROR_FILE_NOT_FOUND;
    const std::string strName = LabelName(strLabel);
    if (!CDosPattern(path.m_strLast).Matches(strName))
        return DOS_ERROR_FILE_NOT_FOUND;
    const CDosDateTime dt = CDosDate::FromUnixTime(nModified);
    FillStatus(find, {_A_VOLID, dt.m_wTime, dt.m_wDate, 0, {}});
    std::memcpy(find.name, strName.c_str(), strName.size() + 1);
    return 0;
}

} // namespace

unsigned _find_t::Fill(unsigned nScanned) {
    for (; nScanned == 0; nScanned = m_scan.Next()) {
        CDosStatus status;
        if (!m_scan.ReadStatus(status))
            continue;
        FillStatus(*this, status);
        std::memcpy(name, m_scan.GetName(), sizeof name);
        return 0;
    }
    return nScanned;
}

unsigned _dos_findfirst(const char* pszPattern, unsigned nAttrib, _find_t* pFind) {
    if (nAttrib & _A_VOLID) {
        CDosPath path;
        if (!pszPattern || !CPathResolver::Split(pszPattern, path))
            return DOS_ERROR_PATH_NOT_FOUND;
        pFind->m_scan.Release();
        return FindLabel(path, *pFind);
    }
    const unsigned nError = pFind->Fill(pFind->m_scan.First(pszPattern, nAttrib));
    return nError == DOS_ERROR_NO_MORE_FILES ? DOS_ERROR_FILE_NOT_FOUND : nError;
}

unsigned _dos_findnext(_find_t* pFind) {
    return pFind->Fill(pFind->m_scan.Next());
}
