#include "dos/DosDate.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr WORD EARLIEST_TIME = 0;
constexpr WORD EARLIEST_DATE = (1 << 5) | 1;
constexpr WORD LATEST_TIME = (23 << 11) | (59 << 5) | 29;
constexpr WORD LATEST_DATE = (127 << 9) | (12 << 5) | 31;

std::tm MakeTm(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond) {
    std::tm tm{};
    tm.tm_year = nYear - 1900;
    tm.tm_mon = nMonth - 1;
    tm.tm_mday = nDay;
    tm.tm_hour = nHour;
    tm.tm_min = nMinute;
    tm.tm_sec = nSecond;
    return tm;
}

struct CPackRow {
    std::tm m_tm;
    WORD m_wTime;
    WORD m_wDate;
};

TEST(DosDateTest, PacksLocalTimesAndClampsToTheRepresentableRange) {
    const std::vector<CPackRow> arrRows = {
        {MakeTm(1980, 1, 1, 0, 0, 0), EARLIEST_TIME, EARLIEST_DATE},
        {MakeTm(1979, 12, 31, 23, 59, 59), EARLIEST_TIME, EARLIEST_DATE},
        {MakeTm(1970, 1, 1, 0, 0, 0), EARLIEST_TIME, EARLIEST_DATE},
        {MakeTm(1994, 6, 15, 13, 45, 31), (13 << 11) | (45 << 5) | 15, (14 << 9) | (6 << 5) | 15},
        {MakeTm(2001, 9, 9, 1, 46, 40), 0x0dd4, 0x2b29},
        {MakeTm(2016, 12, 31, 23, 59, 60), (23 << 11) | (59 << 5) | 29, (36 << 9) | (12 << 5) | 31},
        {MakeTm(2107, 12, 31, 23, 59, 59), LATEST_TIME, LATEST_DATE},
        {MakeTm(2108, 1, 1, 0, 0, 0), LATEST_TIME, LATEST_DATE},
        {MakeTm(2200, 7, 1, 12, 0, 0), LATEST_TIME, LATEST_DATE},
    };
    for (const CPackRow& row : arrRows) {
        const CDosDateTime dt = CDosDate::Pack(row.m_tm);
        EXPECT_EQ(dt.m_wTime, row.m_wTime) << row.m_tm.tm_year + 1900;
        EXPECT_EQ(dt.m_wDate, row.m_wDate) << row.m_tm.tm_year + 1900;
    }
}

class DosDateUtcTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* pszZone = std::getenv("TZ")) {
            m_strSavedZone = pszZone;
            m_bHadZone = true;
        }
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    void TearDown() override {
        if (m_bHadZone)
            setenv("TZ", m_strSavedZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_strSavedZone;
    bool m_bHadZone = false;
};

TEST_F(DosDateUtcTest, ConvertsHostTimesIncludingOnesNoCalendarHolds) {
    struct CRow {
        long long m_nTime;
        WORD m_wTime;
        WORD m_wDate;
    };
    const std::vector<CRow> arrRows = {
        {0, EARLIEST_TIME, EARLIEST_DATE},
        {315532799, EARLIEST_TIME, EARLIEST_DATE},
        {315532800, EARLIEST_TIME, EARLIEST_DATE},
        {315532801, 0, EARLIEST_DATE},
        {1000000000, 0x0dd4, 0x2b29},
        {4354819199, LATEST_TIME, LATEST_DATE},
        {7258118400, LATEST_TIME, LATEST_DATE},
        {LLONG_MAX, LATEST_TIME, LATEST_DATE},
        {LLONG_MIN, EARLIEST_TIME, EARLIEST_DATE},
    };
    for (const CRow& row : arrRows) {
        const CDosDateTime dt = CDosDate::FromUnixTime(static_cast<std::time_t>(row.m_nTime));
        EXPECT_EQ(dt.m_wTime, row.m_wTime) << row.m_nTime;
        EXPECT_EQ(dt.m_wDate, row.m_wDate) << row.m_nTime;
    }
}

} // namespace

namespace {

// Sets TZ for its lifetime and restores what was there.
class CZoneScope {
public:
    explicit CZoneScope(const std::string& strZone) {
        if (const char* pszZone = std::getenv("TZ")) {
            m_strSaved = pszZone;
            m_bHadZone = true;
        }
        setenv("TZ", strZone.c_str(), 1);
        tzset();
    }
    ~CZoneScope() {
        if (m_bHadZone)
            setenv("TZ", m_strSaved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_strSaved;
    bool m_bHadZone = false;
};

long OffsetAt(std::time_t t) {
    std::tm tmLocal{};
    localtime_r(&t, &tmLocal);
    return tmLocal.tm_gmtoff;
}

// Every second from the minute before the quarter hour that holds t to the minute after it,
// through one fresh cache as a listing would see them: the seconds where a cache filled
// before a change within the quarter hour would go wrong.
std::size_t MismatchesAround(std::time_t t, std::string& strFirst) {
    CLocalTimeCache cache;
    std::size_t nMismatches = 0;
    const std::time_t nQuarterStart = t - t % 900;
    for (std::time_t s = nQuarterStart - 60; s < nQuarterStart + 960; ++s) {
        const CDosDateTime cached = cache.FromUnixTime(s);
        const CDosDateTime full = CDosDate::FromUnixTime(s);
        if (cached.m_wDate != full.m_wDate || cached.m_wTime != full.m_wTime) {
            if (nMismatches++ == 0)
                strFirst = std::to_string(s);
        }
    }
    return nMismatches;
}

} // namespace

// The per-listing cache must give what a full local-time conversion gives, also across the
// changes to and from summer time: in a zone given as a rule, in zone files with and without
// summer time (after 2037 some follow a rule), with half-hour and leap-second zones.
TEST(LocalTimeCacheTest, AgreesWithTheFullConversion) {
    for (const char* pszZone :
         {"CET-1CEST,M3.5.0,M10.5.0/3", "Europe/Berlin", "Asia/Tokyo", "America/St_Johns",
          "Australia/Lord_Howe", "right/Europe/Berlin", "UTC", ""}) {
        const CZoneScope zone(pszZone);
        CLocalTimeCache cache;
        std::size_t nMismatches = 0;
        // 1979 to 2110 in steps that wander through every time of day, and a dense run across
        // the spring change of 2024 (2024-03-31 01:00 UTC).
        for (std::time_t t = 283996800; t < 4420000000LL; t += 86400 * 5 + 1237) {
            const CDosDateTime cached = cache.FromUnixTime(t);
            const CDosDateTime full = CDosDate::FromUnixTime(t);
            nMismatches += cached.m_wDate != full.m_wDate || cached.m_wTime != full.m_wTime;
        }
        for (std::time_t t = 1711843200 - 7200; t < 1711843200 + 7200; t += 61) {
            const CDosDateTime cached = cache.FromUnixTime(t);
            const CDosDateTime full = CDosDate::FromUnixTime(t);
            nMismatches += cached.m_wDate != full.m_wDate || cached.m_wTime != full.m_wTime;
        }
        EXPECT_EQ(nMismatches, 0u) << pszZone;
    }
}

// Every change of offset from 1980 to 2037 in every zone of tzdata (found in steps of three
// days, then to the second), each checked second by second: changes fall on any minute
// (America/St_Johns changed at hh:31 UTC) and, in the "right" zones, on leap seconds.
TEST(LocalTimeCacheTest, AgreesWithLocaltimeAroundEveryChangeInEveryZone) {
    namespace fs = std::filesystem;
    const fs::path zoneinfo = "/usr/share/zoneinfo";
    std::vector<std::string> arrZones;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(zoneinfo, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string strZone = fs::relative(it->path(), zoneinfo).string();
        if (it->is_regular_file() && !it->is_symlink() && strZone.find('/') != std::string::npos &&
            !strZone.starts_with("posix/") && !strZone.starts_with("right/"))
            arrZones.push_back(strZone);
    }
    ASSERT_GT(arrZones.size(), 300u) << "tzdata is missing (tools/install-deps --test installs it)";
    constexpr std::time_t FIRST = 315532800; // 1980-01-01
    constexpr std::time_t LAST = 2145916800; // 2038-01-01
    constexpr std::time_t STEP = std::time_t{3} * 86400;
    std::size_t nChanges = 0;
    for (const std::string& strZone : arrZones) {
        const CZoneScope zone(strZone);
        long nOffset = OffsetAt(FIRST);
        for (std::time_t t = FIRST + STEP; t < LAST; t += STEP) {
            const long nNext = OffsetAt(t);
            if (nNext == nOffset)
                continue;
            std::time_t nBefore = t - STEP;
            std::time_t nAfter = t;
            while (nAfter - nBefore > 1) {
                const std::time_t nMiddle = nBefore + (nAfter - nBefore) / 2;
                (OffsetAt(nMiddle) == nOffset ? nBefore : nAfter) = nMiddle;
            }
            std::string strFirst;
            ASSERT_EQ(MismatchesAround(nAfter, strFirst), 0u)
                << strZone << " around " << nAfter << ", first at " << strFirst;
            ++nChanges;
            nOffset = nNext;
        }
    }
    EXPECT_GT(nChanges, 10000u);
    if (fs::exists(zoneinfo / "right/UTC")) {
        const CZoneScope zone("right/UTC");
        // 2016-12-31 23:59:60, counted with the 26 leap seconds before it.
        std::string strFirst;
        EXPECT_EQ(MismatchesAround(1483228800 + 26, strFirst), 0u) << "first at " << strFirst;
    }
}
