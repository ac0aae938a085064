/*
 * Turns host times into the packed DOS form, clamped to the years 1980 to 2107. CDosDate converts
 * each time with localtime_r. CLocalTimeCache avoids that call where it can: it asks the zone
 * spans for an offset first, then its own table of quarter hours, and only then falls back to
 * CDosDate. Both ways end in PackFields, so they clamp alike. A lookup changes the table without a
 * lock.
 */
#include "dos/DosDate.h"

#include "ZoneSpans.h"

#include <cstdint>

namespace {

constexpr int FIRST_YEAR = 1980;
constexpr int LAST_YEAR = 2107;

constexpr CDosDateTime EARLIEST{0, (1 << 5) | 1};
// The last field is 29 because seconds are stored halved: 29 stands for second 58.
constexpr CDosDateTime LATEST{(23 << 11) | (59 << 5) | 29,
                              ((LAST_YEAR - FIRST_YEAR) << 9) | (12 << 5) | 31};

constexpr std::uint64_t SECONDS_PER_DAY = 86400;

struct CCivilDate {
    std::uint64_t m_nYear;
    unsigned m_nMonth; // 1 to 12
    unsigned m_nDay;   // 1 to 31
};

// Days since 1970-01-01 to year, month and day in the proleptic Gregorian calendar, counted in
// eras of 400 years from 0000-03-01 (H. Hinnant's algorithm), in unsigned arithmetic: every
// entry's date goes through here.
CCivilDate CivilDate(std::uint64_t nDays) {
    // Moves day 0 from 1970-01-01 to 0000-03-01. With years starting in March the leap day comes
    // last and shifts no other month. Day 0 gives z = 719468, era 4, day of era 135080, year of
    // era 369, day of year 306 and shifted month 10, which is 1970-01-01.
    const std::uint64_t z = nDays + 719468;
    const std::uint64_t nEra = z / 146097;
    const auto nDayOfEra = static_cast<unsigned>(z - nEra * 146097);
    // Takes out the leap days before dividing by 365. The last term matters only on day 146096,
    // the era's last, which would otherwise give year 400 instead of 399.
    const unsigned nYearOfEra =
        (nDayOfEra - nDayOfEra / 1460 + nDayOfEra / 36524 - nDayOfEra / 146096) / 365;
    const unsigned nDayOfYear = nDayOfEra - (365 * nYearOfEra + nYearOfEra / 4 - nYearOfEra / 100);
    // March to July have 153 days, and the pattern of month lengths repeats from August, so a
    // linear formula finds the month without a table.
    const unsigned nMonthShifted = (5 * nDayOfYear + 2) / 153; // 0 is March
    CCivilDate date;
    date.m_nDay = nDayOfYear - (153 * nMonthShifted + 2) / 5 + 1;
    date.m_nMonth = nMonthShifted < 10 ? nMonthShifted + 3 : nMonthShifted - 9;
    // January and February belong to the shifted year that began the March before.
    date.m_nYear = nYearOfEra + nEra * 400 + (date.m_nMonth <= 2 ? 1 : 0);
    return date;
}

// Month 1 to 12; years outside the DOS range clamp to its ends.
CDosDateTime PackFields(std::int64_t nYear, unsigned nMonth, unsigned nDay, unsigned nHour,
                        unsigned nMinute, unsigned nSecond) {
    // The clamp must come before the packing: the year has seven bits, and 2107 - 1980 = 127 fills
    // them.
    if (nYear < FIRST_YEAR)
        return EARLIEST;
    if (nYear > LAST_YEAR)
        return LATEST;
    CDosDateTime dt;
    // Odd seconds round down: 13:45:31 gives 26624 + 1440 + 15 = 28079.
    dt.m_wTime = static_cast<WORD>(nHour << 11 | nMinute << 5 | nSecond / 2);
    dt.m_wDate =
        static_cast<WORD>(static_cast<unsigned>(nYear - FIRST_YEAR) << 9 | nMonth << 5 | nDay);
    return dt;
}

// What Pack makes of CivilTime(nSeconds), without the broken-down time between.
CDosDateTime PackCivil(std::time_t nSeconds) {
    // The count must not be negative, as it would wrap to a huge one here.
    const auto nUnsigned = static_cast<std::uint64_t>(nSeconds);
    const CCivilDate date = CivilDate(nUnsigned / SECONDS_PER_DAY);
    const auto nSecondOfDay = static_cast<unsigned>(nUnsigned % SECONDS_PER_DAY);
    return PackFields(static_cast<std::int64_t>(date.m_nYear), date.m_nMonth, date.m_nDay,
                      nSecondOfDay / 3600, nSecondOfDay / 60 % 60, nSecondOfDay % 60);
}

} // namespace

CDosDateTime CDosDate::Pack(const std::tm& tmLocal) {
    // A leap second packs like second 59.
    const int nSecond = tmLocal.tm_sec > 59 ? 59 : tmLocal.tm_sec;
    // The year is widened before 1900 is added, so no tm_year can overflow.
    return PackFields(
        std::int64_t{tmLocal.tm_year} + 1900, static_cast<unsigned>(tmLocal.tm_mon + 1),
        static_cast<unsigned>(tmLocal.tm_mday), static_cast<unsigned>(tmLocal.tm_hour),
        static_cast<unsigned>(tmLocal.tm_min), static_cast<unsigned>(nSecond));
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
    // Adding the offset gives a count whose civil fields, read as if in UTC, are the local
    // clock's.
    if (m_pSpans->OffsetAt(nTime, nOffset))
        return PackCivil(nTime + nOffset);
    const std::time_t nQuarter = nTime / QUARTER_HOUR;
    // Each quarter hour has one possible slot, and quarters CACHE_SIZE apart share it; the newer
    // one evicts the older.
    COffset& cached = m_arrOffsets[static_cast<std::size_t>(nQuarter) % CACHE_SIZE];
    // A quarter hour met once costs one conversion, as without the cache; it is judged only
    // when a second time falls in it.
    if (cached.m_nQuarter != nQuarter) {
        // The 0 is only a placeholder: no offset is read in state MET, and IsUniform sets it
        // before the state can become UNIFORM.
        cached = {nQuarter, 0, EState::MET};
        return CDosDate::FromUnixTime(nTime);
    }
    // The verdict stays until the slot is evicted. A MIXED quarter, such as one in which the
    // clocks change, goes through localtime_r each time.
    if (cached.m_eState == EState::MET)
        cached.m_eState = IsUniform(nQuarter, cached.m_nOffset) ? EState::UNIFORM : EState::MIXED;
    if (cached.m_eState == EState::MIXED)
        return CDosDate::FromUnixTime(nTime);
    return PackCivil(nTime + cached.m_nOffset);
}

// Compares the first and last second of the quarter hour. nOffset may be written even when the
// result is false, so it counts only on true.
bool CLocalTimeCache::IsUniform(std::time_t nQuarter, long& nOffset) {
    long nLastOffset = 0;
    return PlainOffset(nQuarter * QUARTER_HOUR, nOffset) &&
           PlainOffset(nQuarter * QUARTER_HOUR + QUARTER_HOUR - 1, nLastOffset) &&
           nLastOffset == nOffset;
}

// Accepts an offset only if adding it reproduces the fields localtime_r gave. A zone file that
// counts leap seconds fails this test, and its times are then converted one by one.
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

// Sets only the date and clock fields, those PlainOffset compares; weekday, day of year and the
// daylight flag stay 0.
std::tm CLocalTimeCache::CivilTime(std::time_t nSeconds) {
    const auto nUnsigned = static_cast<std::uint64_t>(nSeconds);
    const CCivilDate date = CivilDate(nUnsigned / SECONDS_PER_DAY);
    const auto nSecondOfDay = static_cast<unsigned>(nUnsigned % SECONDS_PER_DAY);
    std::tm tmCivil{};
    tmCivil.tm_mday = static_cast<int>(date.m_nDay);
    tmCivil.tm_mon = static_cast<int>(date.m_nMonth) - 1;
    tmCivil.tm_year = static_cast<int>(date.m_nYear - 1900);
    tmCivil.tm_hour = static_cast<int>(nSecondOfDay / 3600);
    tmCivil.tm_min = static_cast<int>(nSecondOfDay / 60 % 60);
    tmCivil.tm_sec = static_cast<int>(nSecondOfDay % 60);
    return tmCivil;
}
