#include "Volumes.h"

#include <limits>
#include <vector>

namespace {

std::vector<dev_t>& Devices() {
    static auto* s_parrDevices = new std::vector<dev_t>;
    return *s_parrDevices;
}

} // namespace

WORD CVolumes::NumberOf(dev_t nDevice) {
    // A walk meets one device for long stretches: the last one found is tried first.
    static std::size_t s_nLast = 0;
    std::vector<dev_t>& arrDevices = Devices();
    if (s_nLast < arrDevices.size() && arrDevices[s_nLast] == nDevice)
        return static_cast<WORD>(s_nLast + 1);
    for (std::size_t i = 0; i < arrDevices.size(); ++i) {
        if (arrDevices[i] == nDevice) {
            s_nLast = i;
            return static_cast<WORD>(i + 1);
        }
    }
    if (arrDevices.size() >= std::numeric_limits<WORD>::max())
        return 0;
    arrDevices.push_back(nDevice);
    s_nLast = arrDevices.size() - 1;
    return static_cast<WORD>(arrDevices.size());
}

bool CVolumes::DeviceOf(WORD wVolume, dev_t& nDevice) {
    const std::vector<dev_t>& arrDevices = Devices();
    if (wVolume == 0 || wVolume > arrDevices.size())
        return false;
    nDevice = arrDevices[wVolume - 1u];
    return true;
}
