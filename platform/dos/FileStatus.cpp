#include "FileStatus.h"

#include "NameHash.h"

#include <limits>

bool IsSearchedFor(BYTE nEntryAttrib, unsigned nSearchAttrib) {
    return (nEntryAttrib & (_A_HIDDEN | _A_SYSTEM | _A_SUBDIR) & ~nSearchAttrib) == 0;
}

DWORD DosSizeOf(const struct stat& st) {
    if (!S_ISREG(st.st_mode) || st.st_size < 0)
        return 0;
    constexpr auto MAX_SIZE = std::numeric_limits<DWORD>::max();
    return static_cast<unsigned long long>(st.st_size) >= MAX_SIZE ? MAX_SIZE
                                                                   : static_cast<DWORD>(st.st_size);
}

bool ReadEntryStatus(const CDriveContext& context, int fdDir, const char* pszName,
                     CLocalTimeCache& localTime, CDosStatus& status, std::uint64_t* pnInode) {
    struct stat st;
    bool bOtherMount = false;
    if (!context.StatAt(fdDir, pszName, st, bOtherMount, &status.file_id) || S_ISDIR(st.st_mode))
        return false;
    status.attrib = context.AttributesOf(pszName, st, bOtherMount);
    const CDosDateTime dt = localTime.FromUnixTime(st.st_mtime);
    status.wr_time = dt.m_wTime;
    status.wr_date = dt.m_wDate;
    status.size = DosSizeOf(st);
    if (pnInode)
        *pnInode = st.st_ino;
    return true;
}

bool ReadFileStatus(const CDriveContext& context, int fdDir, const char* pszName,
                    CLocalTimeCache& localTime, CDosStatus& status,
                    const std::uint32_t* pnInodeLow) {
    std::uint64_t nInode = 0;
    return ReadEntryStatus(context, fdDir, pszName, localTime, status, &nInode) &&
           (status.attrib & _A_SYSTEM) == 0 &&
           (!pnInodeLow || static_cast<std::uint32_t>(nInode) == *pnInodeLow);
}

WORD LaterNameHash(std::string_view strHostName) {
    const std::uint32_t nHash = HashName(strHostName);
    return static_cast<WORD>(nHash ^ nHash >> 16);
}
