// Last-write times in the packed DOS form. Internal to platform/dos.
#pragma once

#include "core/Types.h"

#include <cstddef>
#include <ctime>
#include <memory>

struct CDosDateTime {
    WORD m_wTime = 0; // (hour << 11) | (minute << 5) | (second / 2)
    WORD m_wDate = 0; // ((year - 1980) << 9) | (month << 5) | day
};

class CDosDate {
public:
    // tmLocal is a broken-down local time (tm_year counts from 1900, tm_mon from 0). Times
    // before 1980-01-01 00:00:00 give that moment, times after 2107-12-31 give
    // 2107-12-31 23:59:58: the extremes the packed form holds.
    static CDosDateTime Pack(const std::tm& tmLocal);
    // A host time, converted to local time first.
    static CDosDateTime FromUnixTime(std::time_t nTime);
};

class CZoneSpans;

// Local-time conversion for one directory listing, agreeing with localtime for every second.
// Converting to local time costs more than everything else done for an entry. A moment in a span
// of the zone's checked constant offset (see CZoneSpans) is plain arithmetic. Files made together
// share a quarter hour, so outside such spans, for each recent quarter hour that a second time
// falls in, the cache asks localtime at its first and last second, and when both give the same
// offset and the plain calendar of UTC plus that offset, it does that arithmetic itself for the
// seconds between; a quarter hour in which the offset changes (some zones changed at hh:31, or at
// any second) or a leap second falls is left to localtime. A cache takes the zone's spans when it
// is made, so a change of the time zone is seen by the next listing.
class CLocalTimeCache {
public:
    CLocalTimeCache();
    ~CLocalTimeCache();
    CLocalTimeCache(const CLocalTimeCache&) = delete;
    CLocalTimeCache& operator=(const CLocalTimeCache&) = delete;

    CDosDateTime FromUnixTime(std::time_t nTime);

    // The broken-down UTC time of a moment at or after 1970.
    static std::tm CivilTime(std::time_t nSeconds);
    // Sets nOffset to localtime's offset at nTime; true when localtime there gives the plain
    // calendar of nTime + nOffset (not so at a leap second).
    static bool PlainOffset(std::time_t nTime, long& nOffset);

private:
    static constexpr std::time_t QUARTER_HOUR = std::time_t{15} * 60;
    static constexpr std::time_t FIRST_CACHED = 315532800; // 1980-01-01; earlier times clamp
    static constexpr std::size_t CACHE_SIZE = 16;

    enum class EState : unsigned char {
        MET,     // one time seen, converted in full
        UNIFORM, // m_nOffset holds for the whole quarter hour
        MIXED,   // the offset changes within it: every time is converted in full
    };
    struct COffset {
        std::time_t m_nQuarter = -1;
        long m_nOffset = 0;
        EState m_eState = EState::MET;
    };

    static bool IsUniform(std::time_t nQuarter, long& nOffset);
    std::shared_ptr<const CZoneSpans> m_pSpans;
    COffset m_arrOffsets[CACHE_SIZE];
};
