// Small numbers for the devices the layer meets, so that an entry's identity is compact: a
// volume number stands for a device and the upper bits of an inode, and a file's identity is
// that number and the inode's low bits (CDosFileId). Internal to platform/dos; one thread
// only.
#pragma once

#include "dos/Find.h"

#include <cstdint>
#include <sys/types.h>

class CVolumes {
public:
    // The identity of inode nInode on nDevice. Its volume number is given on first sight of
    // the device and the inode's upper bits and kept for the life of the process; numbers
    // start at 1. Volume 0 when the layer has run out of numbers (no file is named then).
    static CDosFileId IdOf(dev_t nDevice, std::uint64_t nInode);
    // The device and the whole inode of fileId. False for volume 0 and for numbers never given.
    static bool FileOf(const CDosFileId& fileId, dev_t& nDevice, std::uint64_t& nInode);
};
