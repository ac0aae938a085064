#include "dos/DosDate.h"

namespace {

constexpr int FIRST_YEAR = 1980;
constexpr int LAST_YEAR = 2107;

constexpr CDosDateTime EARLIEST{0, (1 << 5) | 1};
constexpr CDosDateTime LATEST{(23 << 11) | (59 << 5) | 29,
                              ((LAST_YEAR - FIRST_YEAR) << 9) | (12 << 5) | 31};

} // namespace

CDosDateTime CDosDate::Pack(const std::tm& tmLocal) {
    const int nYear = tmLocal.tm_year + 1900;
    if (nYear < FIRST_YEAR)
        return EARLIEST;
    if (nYear > LAST_YEAR)
        return LATEST;
    // A leap second packs like second 59.
    const int nSecond = tmLocal.tm_sec > 59 ? 59 : tmLocal.tm_sec;
    CDosDateTime dt;
    dt.m_wTime = static_cast<WORD>((tmLocal.tm_hour << 11) | (tmLocal.tm_min << 5) | (nSecond / 2));
    dt.m_wDate = static_cast<WORD>(((nYear - FIRST_YEAR) << 9) | ((tmLocal.tm_mon + 1) << 5) |
                                   tmLocal.tm_mday);
    return dt;
}

CDosDateTime CDosDate::FromUnixTime(std::time_t nTime) {
    std::tm tmLocal{};
    // Only a time far outside any calendar fails to convert.
    if (!localtime_r(&nTime, &tmLocal))
        return nTime < 0 ? EARLIEST : LATEST;
    return Pack(tmLocal);
}
