#include "dos/DosDate.h"

#include "ZoneSpans.h"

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

CLocalTimeCache::CLocalTimeCache() : m_pSpans(CZoneSpans::Current()) {}

CLocalTimeCache::~CLocalTimeCache() = default;

CDosDateTime CLocalTimeCache::FromUnixTime(std::time_t nTime) {
    if (nTime < FIRST_CACHED)
        return CDosDate::FromUnixTime(nTime);
    long nOffset = 0;
    if (m_pSpans->OffsetAt(nTime, nOffset))
        return CDosDate::Pack(CivilTime(nTime + nOffset));
    const std::time_t nQuarter = nTime / QUARTER_HOUR;
    COffset& cached = m_arrOffsets[static_cast<std::size_t>(nQuarter) % CACHE_SIZE];
    // A quarter hour met once costs one conversion, as without the cache; it is judged only
    // when a second time falls in it.
    if (cached.m_nQuarter != nQuarter) {
        cached = {nQuarter, 0, EState::MET};
        return CDosDate::FromUnixTime(nTime);
    }
    if (cached.m_eState == EState::MET)
        cached.m_eState = IsUniform(nQuarter, cached.m_nOffset) ? EState::UNIFORM : EState::MIXED;
    if (cached.m_eState == EState::MIXED)
        return CDosDate::FromUnixTime(nTime);
    return CDosDate::Pack(CivilTime(nTime + cached.m_nOffset));
}

bool CLocalTimeCache::IsUniform(std::time_t nQuarter, long& nOffset) {
    long nLastOffset = 0;
    return PlainOffset(nQuarter * QUARTER_HOUR, nOffset) &&
           PlainOffset(nQuarter * QUARTER_HOUR + QUARTER_HOUR - 1, nLastOffset) &&
           nLastOffset == nOffset;
}

bool CLocalTimeCache::PlainOffset(std::time_t nTime, long& nOffset) {
    std::tm tmLocal{};
    if (!localtime_r(&nTime, &tmLocal))
        return false;
    nOffset = tmLocal.tm_gmtoff;
    const std::tm tmCivil = CivilTime(nTime + nOffset);
    return tmCivil.tm_sec == tmLocal.tm_sec && tmCivil.tm_min == tmLocal.tm_min &&
           tmCivil.tm_hour == tmLocal.tm_hour && tmCivil.tm_mday == tmLocal.tm_mday &&
           tmCivil.tm_mon == tmLocal.tm_mon && tmCivil.tm_year == tmLocal.tm_year;
}

std::tm CLocalTimeCache::CivilTime(std::time_t nSeconds) {
    // Days to year, month and day in the proleptic Gregorian calendar, counted in eras of
    // 400 years from 0000-03-01 (H. Hinnant's algorithm); nSeconds is not negative here.
    const std::time_t nDays = nSeconds / 86400;
    const std::time_t nSecondOfDay = nSeconds % 86400;
    const std::time_t z = nDays + 719468;
    const std::time_t nEra = z / 146097;
    const std::time_t nDayOfEra = z - nEra * 146097;
    const std::time_t nYearOfEra =
        (nDayOfEra - nDayOfEra / 1460 + nDayOfEra / 36524 - nDayOfEra / 146096) / 365;
    const std::time_t nDayOfYear =
        nDayOfEra - (365 * nYearOfEra + nYearOfEra / 4 - nYearOfEra / 100);
    const std::time_t nMonthShifted = (5 * nDayOfYear + 2) / 153; // 0 is March
    std::tm tmCivil{};
    tmCivil.tm_mday = static_cast<int>(nDayOfYear - (153 * nMonthShifted + 2) / 5 + 1);
    tmCivil.tm_mon = static_cast<int>(nMonthShifted < 10 ? nMonthShifted + 2 : nMonthShifted - 10);
    tmCivil.tm_year =
        static_cast<int>(nYearOfEra + nEra * 400 + (tmCivil.tm_mon <= 1 ? 1 : 0)) - 1900;
    tmCivil.tm_hour = static_cast<int>(nSecondOfDay / 3600);
    tmCivil.tm_min = static_cast<int>(nSecondOfDay / 60 % 60);
    tmCivil.tm_sec = static_cast<int>(nSecondOfDay % 60);
    return tmCivil;
}
