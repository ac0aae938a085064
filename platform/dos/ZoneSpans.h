// The spans of constant UTC offset of the local time zone, read from its tzfile.
#pragma once

#include <ctime>
#include <memory>
#include <vector>

// Dates on a disk spread over decades, so a cache of recent moments rarely hits; the zone's own
// list of changes tells where one offset holds. Each span of the list that falls in 1980..2107
// is checked once against localtime at its first and last second, and used only when both agree
// with the offset the file gives and with the plain calendar of UTC plus it. A zone that is a
// rule rather than a file, has leap seconds, or follows a summer-time rule after its last listed
// change has no span there: such moments are left to localtime.
class CZoneSpans {
public:
    // The spans of the zone that localtime uses now; the same object while TZ stays the same.
    static std::shared_ptr<const CZoneSpans> Current();

    // Sets nOffset and returns true when one checked offset holds at nTime.
    bool OffsetAt(std::time_t nTime, long& nOffset) const;

private:
    static constexpr long UNCHECKED = -0x7fffffffL;

    void Read(const char* pszZone);
    void AddSpans(const std::vector<std::time_t>& arrChanges, const std::vector<long>& arrOffsets,
                  bool bConstantAfter);

    std::vector<std::time_t> m_arrStarts; // ascending; span i ends where span i + 1 starts
    std::vector<long> m_arrOffsets;       // UNCHECKED where localtime disagreed
    std::time_t m_nEnd = 0;               // the end of the last span
};
