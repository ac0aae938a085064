// Small numbers for the devices the layer meets, so that an entry's identity is compact.
// Internal to platform/dos; one thread only.
#pragma once

#include "core/Types.h"

#include <sys/types.h>

class CVolumes {
public:
    // The number of nDevice, given on first sight and kept for the life of the process;
    // numbers start at 1. 0 when the layer has run out of numbers (no file is named then).
    static WORD NumberOf(dev_t nDevice);
    // False for 0 and for numbers never given.
    static bool DeviceOf(WORD wVolume, dev_t& nDevice);
};
