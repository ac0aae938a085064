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
    static auto* s_parrVolumes = new std::vector<CVolume>;
    return *s_parrVolumes;
}

WORD NumberOf(const CVolume& volume) {
    // A walk meets one volume for long stretches: the last one found is tried first.
    static std::size_t s_nLast = 0;
    std::vector<CVolume>& arrVolumes = Volumes();
    if (s_nLast < arrVolumes.size() && arrVolumes[s_nLast] == volume)
        return static_cast<WORD>(s_nLast + 1);
    for (std::size_t i = 0; i < arrVolumes.size(); ++i) {
        if (arrVolumes[i] == volume) {
            s_nLast = i;
            return static_cast<WORD>(i + 1);
        }
    }
    if (arrVolumes.size() >= std::numeric_limits<WORD>::max())
        return 0;
    arrVolumes.push_back(volume);
    s_nLast = arrVolumes.size() - 1;
    return static_cast<WORD>(arrVolumes.size());
}

} // namespace

CDosFileId CVolumes::IdOf(dev_t nDevice, std::uint64_t nInode) {
    const WORD wVolume = NumberOf({nDevice, nInode >> CDosFileId::INODE_BITS});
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
