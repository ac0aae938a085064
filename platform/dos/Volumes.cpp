/*
 * Numbers pairs of a device and an inode's upper bits by their place in a list that only grows, so
 * a number stays valid once given. IdOf splits an inode between the identity and the list, adding
 * a pair it has not met; FileOf joins the halves again.
 */
#include "Volumes.h"

#include <limits>
#include <vector>

namespace {

struct CVolume {
    dev_t m_nDevice;
    std::uint64_t m_nInodeHigh; // the inode's bits above CDosFileId::INODE_BITS

    bool operator==(const CVolume&) const = default;
};

std::vector<CVolume>& Volumes() {
    // Never freed, so the list can still be used while other static objects are being destroyed.
    static auto* s_parrVolumes = new std::vector<CVolume>;
    return *s_parrVolumes;
}

// A walk meets one volume for long stretches: the last one found is tried first. Number 0:
// none yet.
CVolume g_lastVolume{};
WORD g_wLastNumber = 0;

WORD NumberOf(const CVolume& volume) {
    std::vector<CVolume>& arrVolumes = Volumes();
    std::size_t i = 0;
    while (i < arrVolumes.size() && !(arrVolumes[i] == volume))
        ++i;
    if (i == arrVolumes.size()) {
        // A number is the index plus one and must fit a WORD; when none is left, the remembered
        // pair stays as it was.
        if (arrVolumes.size() >= std::numeric_limits<WORD>::max())
            return 0;
        arrVolumes.push_back(volume);
    }
    g_lastVolume = volume;
    g_wLastNumber = static_cast<WORD>(i + 1);
    return g_wLastNumber;
}

} // namespace

CDosFileId CVolumes::IdOf(dev_t nDevice, std::uint64_t nInode) {
    // With 40 low bits, inode 0x30000000005 gives 3 for the list and 5 for the identity.
    const CVolume volume{nDevice, nInode >> CDosFileId::INODE_BITS};
    const WORD wVolume = g_wLastNumber && volume == g_lastVolume ? g_wLastNumber : NumberOf(volume);
    return {nInode & CDosFileId::INODE_MASK, wVolume};
}

bool CVolumes::FileOf(const CDosFileId& fileId, dev_t& nDevice, std::uint64_t& nInode) {
    const std::vector<CVolume>& arrVolumes = Volumes();
    if (fileId.m_wVolume == 0 || fileId.m_wVolume > arrVolumes.size() ||
        fileId.m_nInode > CDosFileId::INODE_MASK)
        return false;
    const CVolume& volume = arrVolumes[fileId.m_wVolume - 1u];
    nDevice = volume.m_nDevice;
    nInode = volume.m_nInodeHigh << CDosFileId::INODE_BITS | fileId.m_nInode;
    return true;
}
