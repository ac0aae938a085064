#include "FileStatus.h"

#include "NameHash.h"

#include <cerrno>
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
                     unsigned nSearchAttrib, CLocalTimeCache& localTime, CDosStatus& status,
                     int& nError, std::uint64_t* pnInode) {
    struct stat st;
    bool bOtherMount = false;
    if (!context.StatAt(fdDir, pszName, st, bOtherMount, &status.file_id)) {
        nError = errno;
        return false;
    }
    status.attrib = context.AttributesOf(pszName, st, bOtherMount);
    // The name was given as a file's and keeps its hidden bit: a file the search does not ask
    // for now is a system entry, which a regular file is only where it is mounted from elsewhere.
    if (S_ISDIR(st.st_mode) || !IsSearchedFor(status.attrib, nSearchAttrib)) {
        nError = S_ISREG(st.st_mode) ? 0 : ENOENT;
        return false;
    }
    const CDosDateTime dt = localTime.FromUnixTime(st.st_mtime);
    status.wr_time = dt.m_wTime;
    status.wr_date = dt.m_wDate;
    status.size = DosSizeOf(st);
    if (pnInode)
        *pnInode = st.st_ino;
    return true;
}

WORD LaterNameHash(std::string_view strHostName) {
    const std::uint32_t nHash = HashName(strHostName);
    // XORs the high half into the low one, so all 32 bits count: 0x12345678 gives 0x444C.
    return static_cast<WORD>(nHash ^ nHash >> 16);
}
