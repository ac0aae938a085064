// What every listing of one drive shares: the device of its root and who is asking.
// Internal to platform/dos.
#pragma once

#include "core/Types.h"

#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

class CDriveContext {
public:
    // Taken once when a resolution starts at the drive root, so that the credentials are
    // those of the process at that moment (a forked child that dropped privileges sees its
    // own) without asking the kernel again for every directory below.
    static std::shared_ptr<const CDriveContext> ForRoot(int fdRoot);

    dev_t GetDevice() const { return m_nDevice; }

    // The DOS attribute byte of an entry named strName with this status.
    BYTE AttributesOf(std::string_view strName, const struct stat& st) const;

private:
    // Judged from the mode bits against the effective user and groups (access control lists
    // are not consulted); root may write everything on a writable file system.
    bool MayWrite(const struct stat& st) const;

    dev_t m_nDevice = 0;
    bool m_bReadOnlyFileSystem = false;
    uid_t m_nUser = 0;
    gid_t m_nGroup = 0;
    std::vector<gid_t> m_arrGroups;
};
