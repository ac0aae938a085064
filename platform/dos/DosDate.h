// Last-write times in the packed DOS form. Internal to platform/dos.
#pragma once

#include "core/Types.h"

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
