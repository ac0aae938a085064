// Last-write times in the packed DOS form. Internal to platform/dos.
#pragma once

#include "core/Types.h"

#include <cstddef>
#include <ctime>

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

// Local-time conversion for one directory listing. Converting to local time costs more than
// everything else done for an entry; offsets from UTC change only on a quarter hour, and
// files made together share one, so the offset of each recent quarter hour is kept and the
// calendar arithmetic done here. A cache lives only while one listing is read, so a change of
// the time zone is seen by the next listing.
class CLocalTimeCache {
public:
    CDosDateTime FromUnixTime(std::time_t nTime);

    // The broken-down UTC time of a moment at or after 1970.
    static std::tm CivilTime(std::time_t nSeconds);

private:
    static constexpr std::time_t QUARTER_HOUR = std::time_t{15} * 60;
    static constexpr std::time_t FIRST_CACHED = 315532800; // 1980-01-01; earlier times clamp
    static constexpr std::size_t CACHE_SIZE = 16;

    struct COffset {
        std::time_t m_nQuarter = -1;
        long m_nOffset = 0;
    };
    COffset m_arrOffsets[CACHE_SIZE];
};
