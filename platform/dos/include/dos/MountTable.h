// The drive table that the mounted file systems give. Internal to platform/dos.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

struct CDriveMapping {
    char m_chDrive = 0; // lower case
    std::string m_strRoot;
    std::string m_strLabel;
};

// One line of /proc/self/mountinfo, escapes undone.
struct CMountEntry {
    unsigned long m_nMountId = 0;
    dev_t m_nDevice = 0;
    std::string m_strRoot; // the directory of the file system mounted there
    std::string m_strMountPoint;
    std::string m_strType;
    std::string m_strSource;
};

class CMountTable {
public:
    // Lines that do not have the mountinfo form are skipped.
    static std::vector<CMountEntry> Parse(std::string_view strMountInfo);

    // c is "/"; d, e, ... go to the other mount points, in byte order, whose visible (last)
    // mount is a whole real file system: a block device or a network file system, not a
    // bind mount of one of its subdirectories, and not a device that already has a letter (a
    // second mount would show every file twice). Labels by device number.
    static std::vector<CDriveMapping> AssignDrives(const std::vector<CMountEntry>& arrMounts,
                                                   const std::map<dev_t, std::string>& mapLabels);

    // Device number to label, from a directory of links named by label, such as
    // /dev/disk/by-label (names in udev's \xHH escapes). Empty when it does not exist.
    static std::map<dev_t, std::string> ReadLabels(const char* pszDirectory);

    // The mounts of this process, from /proc/self/mountinfo.
    static std::vector<CMountEntry> ReadSystem();
    // The table of this machine, from /proc/self/mountinfo and /dev/disk/by-label.
    static std::vector<CDriveMapping> FromSystem();

    // Whether a mount of type strType has its files served by a server over a network or by
    // a FUSE daemon.
    static bool IsServedType(std::string_view strType);
    // Whether the file system of the open descriptor fd, one of arrMounts, is served, as far
    // as the mount table tells: the file system itself is not asked, so that a server that
    // does not answer cannot keep the caller waiting. Only a mount the table does not show (in
    // a chroot) is asked its type.
    static bool IsServed(const std::vector<CMountEntry>& arrMounts, int fd);
    // Whether the mount whose point is the longest that leads to the absolute path strPath, as
    // text, is served: nothing is looked at on the way, links included.
    static bool IsServedPath(const std::vector<CMountEntry>& arrMounts, std::string_view strPath);
};
