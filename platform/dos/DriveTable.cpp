#include "dos/DriveTable.h"

#include "ListingCache.h"
#include "dos/MountTable.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t DRIVE_COUNT = 26;

struct CDrive {
    std::string m_strRoot; // empty when the letter is not mapped
    std::string m_strLabel;
};

struct CDriveTable {
    bool m_bLoaded = false;
    std::array<CDrive, DRIVE_COUNT> m_arrDrives;
};

CDriveTable& Table() {
    static CDriveTable s_table;
    return s_table;
}

int DriveIndex(char chDrive) {
    if (chDrive >= 'a' && chDrive <= 'z')
        return chDrive - 'a';
    if (chDrive >= 'A' && chDrive <= 'Z')
        return chDrive - 'A';
    return -1;
}

std::vector<CDriveMapping> ParseTable(std::string_view strTable) {
    std::vector<CDriveMapping> arrDrives;
    while (!strTable.empty()) {
        const std::size_t nEnd = std::min(strTable.find(';'), strTable.size());
        const std::string_view strEntry = strTable.substr(0, nEnd);
        strTable.remove_prefix(std::min(nEnd + 1, strTable.size()));
        if (strEntry.size() < 3 || DriveIndex(strEntry[0]) < 0 || strEntry[1] != '=')
            continue;
        const std::string_view strRest = strEntry.substr(2);
        const std::size_t nBar = strRest.find('|');
        const std::string_view strRoot = strRest.substr(0, nBar);
        if (!strRoot.starts_with('/'))
            continue;
        const std::string_view strLabel =
            nBar == std::string_view::npos ? std::string_view() : strRest.substr(nBar + 1);
        arrDrives.push_back({static_cast<char>('a' + DriveIndex(strEntry[0])), std::string(strRoot),
                             std::string(strLabel)});
    }
    return arrDrives;
}

void Install(const std::vector<CDriveMapping>& arrDrives) {
    CDriveTable& table = Table();
    table.m_arrDrives = {};
    for (const CDriveMapping& drive : arrDrives)
        table.m_arrDrives[static_cast<std::size_t>(drive.m_chDrive - 'a')] = {drive.m_strRoot,
                                                                              drive.m_strLabel};
    table.m_bLoaded = true;
    CListingCache::Clear();
}

const CDrive* FindDrive(char chDrive) {
    const int nIndex = DriveIndex(chDrive);
    if (nIndex < 0)
        return nullptr;
    if (!Table().m_bLoaded) {
        const char* pszEnvironment = std::getenv("TWINSCAN_DRIVES");
        Install(pszEnvironment ? ParseTable(pszEnvironment) : CMountTable::FromSystem());
    }
    const CDrive& drive = Table().m_arrDrives[static_cast<std::size_t>(nIndex)];
    return drive.m_strRoot.empty() ? nullptr : &drive;
}

} // namespace

void DosSetDriveTable(const char* pszTable) {
    Install(ParseTable(pszTable ? pszTable : ""));
}

void DosReloadDriveTable() {
    Table().m_bLoaded = false;
    CListingCache::Clear();
}

DWORD DosGetLogicalDrives() {
    DWORD nDrives = 0;
    for (char chDrive = 'a'; chDrive <= 'z'; ++chDrive) {
        if (FindDrive(chDrive))
            nDrives |= DWORD{1} << (chDrive - 'a');
    }
    return nDrives;
}

BOOL DosGetDriveRoot(char chDrive, std::string& strRoot) {
    const CDrive* pDrive = FindDrive(chDrive);
    if (!pDrive)
        return FALSE;
    strRoot = pDrive->m_strRoot;
    return TRUE;
}

BOOL DosGetVolumeLabel(char chDrive, std::string& strLabel) {
    const CDrive* pDrive = FindDrive(chDrive);
    if (!pDrive || pDrive->m_strLabel.empty())
        return FALSE;
    strLabel = pDrive->m_strLabel;
    return TRUE;
}
