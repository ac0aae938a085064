#include "LaterDirectories.h"

#include "DriveRoot.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

// Marks a drive root in m_nParent and is also what Find returns for an unknown key.
constexpr std::uint32_t NO_PARENT = std::numeric_limits<std::uint32_t>::max();

struct CDirectory {
    std::uint32_t m_nParent;
    std::uint32_t m_nKeyEnd; // the key is the parent's key, '\' and the names' text up to here
    // The host name runs from m_nKeyEnd to here, and the next directory's text begins here.
    std::uint32_t m_nHostEnd;
};

} // namespace

// Every directory's last key component and host name lie in one text, its key's hash leads to
// it; the key itself is told again from the chain of parents, so that two keys of one hash
// are never taken for each other.
struct CLaterDirectories::CTable {
    std::string m_strNames;
    std::vector<CDirectory> m_arrDirectories;
    std::unordered_map<std::uint64_t, std::uint32_t> m_mapByKey;

    std::string_view KeyComponent(std::uint32_t nIndex) const {
        const CDirectory& dir = m_arrDirectories[nIndex];
        // Text begins where the previous directory's ends, so directories can only be appended. If
        // directory 0 ends at 3, adding "DIR" and "dir" gives directory 1 the ends 6 and 9, and
        // its key component is the three characters from 3.
        const std::uint32_t nBegin = nIndex == 0 ? 0 : m_arrDirectories[nIndex - 1].m_nHostEnd;
        return std::string_view(m_strNames).substr(nBegin, dir.m_nKeyEnd - nBegin);
    }
    std::string_view HostName(std::uint32_t nIndex) const {
        const CDirectory& dir = m_arrDirectories[nIndex];
        return std::string_view(m_strNames).substr(dir.m_nKeyEnd, dir.m_nHostEnd - dir.m_nKeyEnd);
    }
    // Whether directory nIndex has the key strKey, read from its last component back.
    bool HasKey(std::uint32_t nIndex, std::string_view strKey) const {
        // For "C:\DIR\SUB" this strips "SUB" and its '\', then "DIR" and its '\', then "C:"; the
        // key matches only if nothing is left at the root.
        for (;;) {
            const std::string_view strLast = KeyComponent(nIndex);
            if (strKey.size() < strLast.size() ||
                strKey.substr(strKey.size() - strLast.size()) != strLast)
                return false;
            strKey.remove_suffix(strLast.size());
            nIndex = m_arrDirectories[nIndex].m_nParent;
            if (nIndex == NO_PARENT)
                return strKey.empty();
            if (strKey.empty() || strKey.back() != '\\')
                return false;
            strKey.remove_suffix(1);
        }
    }
    // The map holds one directory for a hash, so a hit whose chain spells another key counts as
    // not found.
    std::uint32_t Find(std::string_view strKey) const {
        const auto it = m_mapByKey.find(Hash(strKey));
        return it != m_mapByKey.end() && HasKey(it->second, strKey) ? it->second : NO_PARENT;
    }

    // FNV-1a, 64 bits.
    static std::uint64_t Hash(std::string_view strKey) {
        std::uint64_t nHash = 14695981039346656037u;
        for (const char ch : strKey) {
            nHash ^= static_cast<unsigned char>(ch);
            nHash *= 1099511628211u;
        }
        return nHash;
    }
};

namespace {

CFileDescriptor OpenBeneath(int fdRoot, const char* pszPath) {
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_NO_XDEV;
    return CFileDescriptor(
        static_cast<int>(syscall(SYS_openat2, fdRoot, pszPath, &how, sizeof how)));
}

// openat2 came with Linux 5.6, and a sandbox may refuse it.
bool CanOpenBeneath() {
    static const bool s_bCan = [] {
        const CFileDescriptor fdSlash(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        return fdSlash && OpenBeneath(fdSlash.Get(), ".");
    }();
    return s_bCan;
}

} // namespace

CLaterDirectories::CLaterDirectories() : m_pTable(std::make_unique<CTable>()) {}

CLaterDirectories::~CLaterDirectories() = default;

bool CLaterDirectories::Add(std::string_view strKey, std::string_view strHostName) {
    if (!CanOpenBeneath())
        return false;
    CTable& table = *m_pTable;
    std::uint32_t nParent = NO_PARENT;
    std::string_view strLast = strKey;
    if (strKey.size() > 2) {
        const std::size_t nSlash = strKey.rfind('\\');
        if (nSlash == std::string_view::npos)
            return false;
        nParent = table.Find(strKey.substr(0, nSlash));
        if (nParent == NO_PARENT)
            return false;
        strLast = strKey.substr(nSlash + 1);
    }
    const std::uint64_t nHash = CTable::Hash(strKey);
    const auto it = table.m_mapByKey.find(nHash);
    if (it != table.m_mapByKey.end()) {
        // The same directory met again (a second search of the drive) is found as before.
        return table.HasKey(it->second, strKey) && table.HostName(it->second) == strHostName;
    }
    if (table.m_strNames.size() + strLast.size() + strHostName.size() >
        std::numeric_limits<std::uint32_t>::max())
        return false;
    table.m_strNames += strLast;
    const auto nKeyEnd = static_cast<std::uint32_t>(table.m_strNames.size());
    table.m_strNames += strHostName;
    const auto nIndex = static_cast<std::uint32_t>(table.m_arrDirectories.size());
    table.m_arrDirectories.push_back(
        {nParent, nKeyEnd, static_cast<std::uint32_t>(table.m_strNames.size())});
    table.m_mapByKey.emplace(nHash, nIndex);
    return true;
}

bool CLaterDirectories::HostPathOf(std::string_view strKey, std::string& strPath) const {
    const CTable& table = *m_pTable;
    std::uint32_t nIndex = table.Find(strKey);
    if (nIndex == NO_PARENT)
        return false;
    std::vector<std::string_view> arrNames;
    for (; table.m_arrDirectories[nIndex].m_nParent != NO_PARENT;
         nIndex = table.m_arrDirectories[nIndex].m_nParent)
        arrNames.push_back(table.HostName(nIndex));
    if (arrNames.empty()) {
        strPath.assign(1, '.');
        return true;
    }
    strPath.clear();
    for (auto it = arrNames.rbegin(); it != arrNames.rend(); ++it) {
        strPath.append(*it);
        strPath.push_back('/');
    }
    strPath.pop_back();
    return true;
}

CFileDescriptor CLaterDirectories::Open(std::string_view strKey, int& nError) const {
    std::string strPath;
    const int fdRoot = strKey.empty() ? -1 : DosDriveRootFd(strKey.front());
    if (fdRoot < 0 || !HostPathOf(strKey, strPath)) {
        nError = ENOENT;
        return {};
    }
    CFileDescriptor fdDir = OpenBeneath(fdRoot, strPath.c_str());
    if (!fdDir)
        nError = errno == ENOTDIR || errno == ELOOP || errno == EXDEV ? ENOENT : errno;
    return fdDir;
}
