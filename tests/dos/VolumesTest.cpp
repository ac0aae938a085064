/*
 * Checks that a device and a 64-bit inode survive being packed into a CDosFileId. IdOf keeps the
 * low INODE_BITS bits of the inode in the identity and lets the volume number stand for the device
 * together with the remaining upper bits. FileOf turns the identity back into both values, so it
 * can only answer for volume numbers that IdOf has given out.
 */
#include "Volumes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sys/sysmacros.h>
#include <vector>

namespace {

// Devices no other test of the process meets: the numbers given are kept for its life.
const dev_t DEVICE_A = makedev(4001, 7);
const dev_t DEVICE_B = makedev(4002, 7);

// The lowest inode bit that no longer fits into m_nInode. Adding it leaves the stored inode bits
// alone and must change the volume number.
constexpr std::uint64_t HIGH = std::uint64_t{1} << CDosFileId::INODE_BITS;

TEST(VolumesTest, EveryInodeKeepsItsWholeIdentityThroughTheVolumeNumber) {
    struct CFile {
        dev_t m_nDevice;
        std::uint64_t m_nInode;
    };
    // Inodes that agree in their low 40 bits, on one device and on two.
    const CFile arrFiles[] = {
        {DEVICE_A, 0x12345},
        {DEVICE_A, HIGH + 0x12345},
        {DEVICE_A, 0xFFFF * HIGH + 0x12345},
        {DEVICE_B, 0x12345},
        {DEVICE_B, HIGH + 0x12345},
        {DEVICE_A, CDosFileId::INODE_MASK},
        {DEVICE_A, ~std::uint64_t{0}},
    };
    std::vector<CDosFileId> arrIds;
    for (const CFile& file : arrFiles) {
        const CDosFileId fileId = CVolumes::IdOf(file.m_nDevice, file.m_nInode);
        // Volume 0 is kept for "no file", so a real file must not get it.
        ASSERT_NE(fileId.m_wVolume, 0);
        EXPECT_LE(fileId.m_nInode, CDosFileId::INODE_MASK);
        dev_t nDevice = 0;
        std::uint64_t nInode = 0;
        ASSERT_TRUE(CVolumes::FileOf(fileId, nDevice, nInode)) << file.m_nInode;
        EXPECT_EQ(nDevice, file.m_nDevice) << file.m_nInode;
        EXPECT_EQ(nInode, file.m_nInode) << file.m_nInode;
        arrIds.push_back(fileId);
    }
    // Each pair is compared once. For inodes 0x12345 and HIGH + 0x12345 on one device the stored
    // bits are equal, so only the volume number keeps the files apart.
    for (std::size_t i = 0; i < arrIds.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(arrIds[i].m_wVolume == arrIds[j].m_wVolume &&
                         arrIds[i].m_nInode == arrIds[j].m_nInode)
                << "files " << j << " and " << i << " have one identity";
        }
    }
    // The same device and upper bits: the same number.
    EXPECT_EQ(CVolumes::IdOf(DEVICE_A, 0x999).m_wVolume, arrIds[0].m_wVolume);
    EXPECT_EQ(CVolumes::IdOf(DEVICE_A, HIGH + 0x999).m_wVolume, arrIds[1].m_wVolume);
}

TEST(VolumesTest, IdentitiesTheLayerNeverGaveNameNoFile) {
    const CDosFileId known = CVolumes::IdOf(DEVICE_A, 0x42);
    dev_t nDevice = 0;
    std::uint64_t nInode = 0;
    EXPECT_FALSE(CVolumes::FileOf(CDosFileId{0x42, 0}, nDevice, nInode)) << "volume 0";
    EXPECT_FALSE(CVolumes::FileOf(CDosFileId{0x42, 0xFFFF}, nDevice, nInode)) << "never given";
    // The volume number is a valid one here, so the refusal rests on the inode alone: bit
    // INODE_BITS is set, which IdOf leaves out. Masking it away instead would name the file with
    // inode 0x42.
    EXPECT_FALSE(CVolumes::FileOf(CDosFileId{HIGH + 0x42, known.m_wVolume}, nDevice, nInode))
        << "more inode bits than an identity keeps";
}

} // namespace
