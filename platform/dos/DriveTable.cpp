#include "dos/DriveTable.h"

#include "DriveRoot.h"
#include "ListingCache.h"
#include "RootOpening.h"
#include "core/FileDescriptor.h"
#include "dos/MountTable.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t DRIVE_COUNT = 26;

constexpr std::size_t LABEL_LENGTH = 11;

struct CDrive {
    std::string m_strRoot; // empty when the letter is not mapped
    std::string m_strLabel;
    CFileDescriptor m_fdRoot; // none while its opening waits for the drive's server
    bool m_bServed = false;
    std::time_t m_nModified = 0; // the root's, when it was opened
    std::optional<CRootOpening> m_opening;
    const char* m_pszSource = ""; // where the table came from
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

// An entry the table cannot use is said once, when the table is read, so that an empty
// search is not the only sign of a typing error.
void ReportIgnored(const char* pszSource, std::string_view strEntry, const char* pszWhy) {
    std::fprintf(stderr, "%s: %s entry \"%.*s\" ignored: %s\n", program_invocation_short_name,
                 pszSource, static_cast<int>(strEntry.size()), strEntry.data(), pszWhy);
}

// DOS holds at most 11 characters in a label, and no '.': the listing of the label entry
// would otherwise read the dot as the start of an extension.
std::string DosLabel(std::string_view strLabel) {
    std::string strDos;
    for (char ch : strLabel) {
        if (ch != '.' && strDos.size() < LABEL_LENGTH)
            strDos += ch;
    }
    return strDos;
}

// A letter given more than once keeps its last entry, as a later setting overrides an earlier
// one; said once, since the other entries' directories are never looked at.
void ReportRepeated(const char* pszSource, char chDrive, std::string_view strUsed) {
    std::fprintf(stderr, "%s: %s gives drive %c more than once: entry \"%.*s\" used\n",
                 program_invocation_short_name, pszSource, chDrive,
                 static_cast<int>(strUsed.size()), strUsed.data());
}

// At most one mapping a letter, in the order of the entries that are used.
std::vector<CDriveMapping> ParseTable(std::string_view strTable, const char* pszSource) {
    std::vector<CDriveMapping> arrDrives;
    std::array<std::string_view, DRIVE_COUNT> arrUsed{};
    std::array<bool, DRIVE_COUNT> arrRepeated{};
    while (!strTable.empty()) {
        const std::size_t nEnd = std::min(strTable.find(';'), strTable.size());
        const std::string_view strEntry = strTable.substr(0, nEnd);
        strTable.remove_prefix(std::min(nEnd + 1, strTable.size()));
        if (strEntry.empty())
            continue;
        if (strEntry.size() < 3 || DriveIndex(strEntry[0]) < 0 || strEntry[1] != '=') {
            ReportIgnored(pszSource, strEntry, "not a drive letter, '=' and a host path");
            continue;
        }
        const std::string_view strRest = strEntry.substr(2);
        const std::size_t nBar = strRest.find('|');
        const std::string_view strRoot = strRest.substr(0, nBar);
        if (!strRoot.starts_with('/')) {
            ReportIgnored(pszSource, strEntry, "the host path is not absolute");
            continue;
        }
        const std::string_view strLabel =
            nBar == std::string_view::npos ? std::string_view() : strRest.substr(nBar + 1);
        const auto nIndex = static_cast<std::size_t>(DriveIndex(strEntry[0]));
        const char chDrive = static_cast<char>('a' + nIndex);
        if (!arrUsed[nIndex].empty()) {
            arrRepeated[nIndex] = true;
            std::erase_if(arrDrives, [chDrive](const CDriveMapping& drive) {
                return drive.m_chDrive == chDrive;
            });
        }
        arrUsed[nIndex] = strEntry;
        arrDrives.push_back({chDrive, std::string(strRoot), std::string(strLabel)});
    }
    for (std::size_t i = 0; i < DRIVE_COUNT; ++i) {
        if (arrRepeated[i])
            ReportRepeated(pszSource, static_cast<char>('a' + i), arrUsed[i]);
    }
    return arrDrives;
}

// Every level of a walk holds a directory open: a low soft limit would make the walk find
// less without a word.
void RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

void CloseRoots(CDriveTable& table) {
    table.m_arrDrives = {};
}

// The drive's root, once its opening has ended: a root that could not be opened is said once,
// and the letter is not mapped.
void Adopt(CDrive& drive, char chDrive) {
    CRootOpened opened;
    if (!drive.m_opening || !drive.m_opening->Take(opened))
        return;
    drive.m_opening.reset();
    if (!opened.m_fdRoot) {
        const std::string strEntry = std::string(1, chDrive) + "=" + drive.m_strRoot;
        ReportIgnored(drive.m_pszSource, strEntry, std::strerror(opened.m_nError));
        drive = {};
        return;
    }
    drive.m_fdRoot = std::move(opened.m_fdRoot);
    drive.m_nModified = opened.m_nModified;
}

// The roots are opened here, once: the table's paths may pass through links (they are the
// administrator's), but what a drive is stays fixed from now on.
void Install(const std::vector<CDriveMapping>& arrDrives, const char* pszSource) {
    RaiseOpenFileLimit();
    CDriveTable& table = Table();
    CloseRoots(table);
    const std::vector<CMountEntry> arrMounts = CMountTable::ReadSystem();
    for (const CDriveMapping& drive : arrDrives) {
        CDrive& slot = table.m_arrDrives[static_cast<std::size_t>(drive.m_chDrive - 'a')];
        assert(slot.m_strRoot.empty() && "a table maps each letter once");
        slot.m_strRoot = drive.m_strRoot;
        slot.m_strLabel = DosLabel(drive.m_strLabel);
        slot.m_pszSource = pszSource;
        slot.m_bServed = CMountTable::IsServedPath(arrMounts, drive.m_strRoot);
        slot.m_opening.emplace(drive.m_strRoot, slot.m_bServed);
        Adopt(slot, drive.m_chDrive);
        // A path that leads elsewhere through a link is told by the directory it opened.
        if (slot.m_fdRoot && !slot.m_bServed)
            slot.m_bServed = CMountTable::IsServed(arrMounts, slot.m_fdRoot.Get());
    }
    table.m_bLoaded = true;
    CListingCache::ForPlainSearches().Clear();
}

CDrive* FindDrive(char chDrive) {
    const int nIndex = DriveIndex(chDrive);
    if (nIndex < 0)
        return nullptr;
    if (!Table().m_bLoaded) {
        const char* pszEnvironment = std::getenv("TWINSCAN_DRIVES");
        if (pszEnvironment)
            Install(ParseTable(pszEnvironment, "TWINSCAN_DRIVES"), "TWINSCAN_DRIVES");
        else
            Install(CMountTable::FromSystem(), "mount table");
    }
    CDrive& drive = Table().m_arrDrives[static_cast<std::size_t>(nIndex)];
    Adopt(drive, static_cast<char>('a' + nIndex));
    return drive.m_strRoot.empty() ? nullptr : &drive;
}

} // namespace

void DosSetDriveTable(const char* pszTable) {
    Install(ParseTable(pszTable ? pszTable : "", "drive table"), "drive table");
}

void DosReloadDriveTable() {
    CloseRoots(Table());
    Table().m_bLoaded = false;
    CListingCache::ForPlainSearches().Clear();
}

int DosDriveRootFd(char chDrive) {
    const CDrive* pDrive = FindDrive(chDrive);
    return pDrive ? pDrive->m_fdRoot.Get() : -1;
}

bool DosDriveRootModified(char chDrive, std::time_t& nModified) {
    const CDrive* pDrive = FindDrive(chDrive);
    if (!pDrive || !pDrive->m_fdRoot)
        return false;
    nModified = pDrive->m_nModified;
    return true;
}

bool DosDriveIsServed(char chDrive) {
    const CDrive* pDrive = FindDrive(chDrive);
    return pDrive && pDrive->m_bServed;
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
