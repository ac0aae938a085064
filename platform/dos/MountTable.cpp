#include "dos/MountTable.h"

#include "DriveContext.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace {

// Their source names a server or share rather than a path under /dev/, so without this list they
// would get no letter. Matching is exact, hence both "nfs" and "nfs4".
constexpr std::array<std::string_view, 12> NETWORK_TYPES = {
    "nfs",  "nfs4", "cifs",       "smb3",           "smbfs",       "9p",
    "ceph", "afs",  "fuse.sshfs", "fuse.glusterfs", "fuse.rclone", "fuse.s3fs"};

// Types that live on a block device yet hold nothing of the user's: images of packages and
// layered views of other file systems.
constexpr std::array<std::string_view, 4> IMAGE_TYPES = {"squashfs", "overlay", "iso9660.snap",
                                                         "erofs"};

template <std::size_t N>
bool IsOneOf(std::string_view strValue, const std::array<std::string_view, N>& arrSet) {
    return std::find(arrSet.begin(), arrSet.end(), strValue) != arrSet.end();
}

bool IsRealFileSystem(const CMountEntry& mount) {
    if (IsOneOf(mount.m_strType, NETWORK_TYPES))
        return true;
    // Must come before the /dev/ test: a squashfs image mounted from /dev/loop0 would pass that
    // one.
    if (IsOneOf(mount.m_strType, IMAGE_TYPES))
        return false;
    return mount.m_strSource.starts_with("/dev/");
}

// Gives -1 for a character that is no hex digit; UnescapeHex checks for this before it computes a
// byte.
int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// mountinfo writes space, tab, newline and backslash as "\ooo".
std::string UnescapeOctal(std::string_view strField) {
    std::string strOut;
    for (std::size_t i = 0; i < strField.size(); ++i) {
        const auto IsOctal = [&](std::size_t j) {
            return j < strField.size() && strField[j] >= '0' && strField[j] <= '7';
        };
        // "\040" gives 0 << 6 | 4 << 3 | 0 = 32, a space. A backslash without three octal digits
        // after it is copied as it stands.
        if (strField[i] == '\\' && IsOctal(i + 1) && IsOctal(i + 2) && IsOctal(i + 3)) {
            strOut += static_cast<char>(((strField[i + 1] - '0') << 6) |
                                        ((strField[i + 2] - '0') << 3) | (strField[i + 3] - '0'));
            i += 3;
        } else {
            strOut += strField[i];
        }
    }
    return strOut;
}

// udev writes unsafe bytes of a label as "\xHH".
std::string UnescapeHex(std::string_view strName) {
    std::string strOut;
    for (std::size_t i = 0; i < strName.size(); ++i) {
        // The last digit is at i + 3, so that index must lie inside the name. "\x20" gives 2 * 16
        // + 0 = 32, a space.
        if (strName[i] == '\\' && i + 3 < strName.size() && strName[i + 1] == 'x' &&
            HexDigit(strName[i + 2]) >= 0 && HexDigit(strName[i + 3]) >= 0) {
            strOut += static_cast<char>(HexDigit(strName[i + 2]) * 16 + HexDigit(strName[i + 3]));
            i += 3;
        } else {
            strOut += strName[i];
        }
    }
    return strOut;
}

std::vector<std::string_view> SplitFields(std::string_view strLine) {
    std::vector<std::string_view> arrFields;
    std::size_t i = 0;
    while (i < strLine.size()) {
        // Without a further space, find gives npos and the minimum takes the rest of the line.
        // Runs of spaces yield no empty fields.
        const std::size_t nEnd = std::min(strLine.find(' ', i), strLine.size());
        if (nEnd > i)
            arrFields.push_back(strLine.substr(i, nEnd - i));
        i = nEnd + 1;
    }
    return arrFields;
}

// "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw": the optional
// fields end at the lone "-", after which come the type and the source.
bool ParseLine(std::string_view strLine, CMountEntry& mount) {
    const std::vector<std::string_view> arrFields = SplitFields(strLine);
    const auto itSeparator = std::find(arrFields.begin(), arrFields.end(), "-");
    if (arrFields.size() < 6 || itSeparator - arrFields.begin() < 6 ||
        arrFields.end() - itSeparator < 3)
        return false;
    unsigned nMajor = 0;
    unsigned nMinor = 0;
    if (std::sscanf(std::string(arrFields[0]).c_str(), "%lu", &mount.m_nMountId) != 1 ||
        std::sscanf(std::string(arrFields[2]).c_str(), "%u:%u", &nMajor, &nMinor) != 2)
        return false;
    mount.m_nDevice = makedev(nMajor, nMinor);
    mount.m_strRoot = UnescapeOctal(arrFields[3]);
    mount.m_strMountPoint = UnescapeOctal(arrFields[4]);
    mount.m_strType = UnescapeOctal(itSeparator[1]);
    mount.m_strSource = UnescapeOctal(itSeparator[2]);
    return true;
}

std::string LabelOf(const std::map<dev_t, std::string>& mapLabels, dev_t nDevice) {
    const auto it = mapLabels.find(nDevice);
    return it == mapLabels.end() ? std::string() : it->second;
}

} // namespace

std::vector<CMountEntry> CMountTable::Parse(std::string_view strMountInfo) {
    std::vector<CMountEntry> arrMounts;
    while (!strMountInfo.empty()) {
        const std::size_t nEnd = std::min(strMountInfo.find('\n'), strMountInfo.size());
        CMountEntry mount;
        if (ParseLine(strMountInfo.substr(0, nEnd), mount))
            arrMounts.push_back(std::move(mount));
        // The last line may lack its newline, and remove_prefix must not go past the end.
        strMountInfo.remove_prefix(std::min(nEnd + 1, strMountInfo.size()));
    }
    return arrMounts;
}

std::vector<CDriveMapping>
CMountTable::AssignDrives(const std::vector<CMountEntry>& arrMounts,
                          const std::map<dev_t, std::string>& mapLabels) {
    std::map<std::string, const CMountEntry*> mapVisible;
    // A later line replaces an earlier one with the same mount point, as the later mount hides the
    // earlier. The pointers stay good because arrMounts is not changed here.
    for (const CMountEntry& mount : arrMounts)
        mapVisible[mount.m_strMountPoint] = &mount;
    std::vector<CDriveMapping> arrDrives;
    std::set<dev_t> setLettered;
    const auto itRoot = mapVisible.find("/");
    // C exists even when the list has no "/" entry; it then has no label.
    CDriveMapping root{'c', "/", {}};
    if (itRoot != mapVisible.end()) {
        root.m_strLabel = LabelOf(mapLabels, itRoot->second->m_nDevice);
        setLettered.insert(itRoot->second->m_nDevice);
    }
    arrDrives.push_back(root);
    char chNext = 'd';
    for (const auto& [strMountPoint, pMount] : mapVisible) {
        if (chNext > 'z')
            break;
        // The insert stands last because it claims the device: a mount refused by the earlier
        // tests must not use up its device's letter. A mount whose root is not "/" shows only part
        // of a file system. If /data and /mnt/data are the same device, /data sorts first and gets
        // the letter.
        if (strMountPoint == "/" || pMount->m_strRoot != "/" || !IsRealFileSystem(*pMount) ||
            !setLettered.insert(pMount->m_nDevice).second)
            continue;
        arrDrives.push_back({chNext++, strMountPoint, LabelOf(mapLabels, pMount->m_nDevice)});
    }
    return arrDrives;
}

std::map<dev_t, std::string> CMountTable::ReadLabels(const char* pszDirectory) {
    std::map<dev_t, std::string> mapLabels;
    DIR* pDir = opendir(pszDirectory);
    if (!pDir)
        return mapLabels;
    while (const dirent* pEntry = readdir(pDir)) {
        if (pEntry->d_name[0] == '.')
            continue;
        struct stat st;
        const std::string strPath = std::string(pszDirectory) + "/" + pEntry->d_name;
        // stat follows the link to the device node, whose st_rdev is the number ParseLine builds
        // with makedev; st_dev would be that of the file system holding the node.
        if (stat(strPath.c_str(), &st) == 0 && S_ISBLK(st.st_mode))
            mapLabels[st.st_rdev] = UnescapeHex(pEntry->d_name);
    }
    closedir(pDir);
    return mapLabels;
}

std::vector<CMountEntry> CMountTable::ReadSystem() {
    std::ifstream file("/proc/self/mountinfo");
    const std::string strText((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    return Parse(strText);
}

std::vector<CDriveMapping> CMountTable::FromSystem() {
    return AssignDrives(ReadSystem(), ReadLabels("/dev/disk/by-label"));
}

bool CMountTable::IsServedType(std::string_view strType) {
    return strType == "fuse" || strType == "fuseblk" || strType.starts_with("fuse.") ||
           (IsOneOf(strType, NETWORK_TYPES));
}

bool CMountTable::IsServedPath(const std::vector<CMountEntry>& arrMounts,
                               std::string_view strPath) {
    const CMountEntry* pMount = nullptr;
    for (const CMountEntry& mount : arrMounts) {
        const std::string_view strPoint = mount.m_strMountPoint;
        const bool bLeads = strPoint == "/" ||
                            (strPath.starts_with(strPoint) && (strPath.size() == strPoint.size() ||
                                                               strPath[strPoint.size()] == '/'));
        // Of two mounts at one point the later covers the earlier.
        if (bLeads && (!pMount || strPoint.size() >= pMount->m_strMountPoint.size()))
            pMount = &mount;
    }
    return pMount && IsServedType(pMount->m_strType);
}

bool CMountTable::IsServed(const std::vector<CMountEntry>& arrMounts, int fd) {
    std::ifstream file("/proc/self/fdinfo/" + std::to_string(fd));
    std::string strLine;
    unsigned long nMountId = 0;
    while (std::getline(file, strLine)) {
        if (std::sscanf(strLine.c_str(), "mnt_id: %lu", &nMountId) != 1)
            continue;
        const auto itMount =
            std::find_if(arrMounts.begin(), arrMounts.end(), [nMountId](const CMountEntry& mount) {
                return mount.m_nMountId == nMountId;
            });
        if (itMount != arrMounts.end())
            return IsServedType(itMount->m_strType);
        break;
    }
    // A mount the table does not show (a process in a chroot sees only those below its root)
    // is asked its type: its root has just been opened, so it answers.
    struct statfs fs;
    return fstatfs(fd, &fs) != 0 || CDriveContext::IsServedFileSystem(fs.f_type);
}
