#include "dos/DosDate.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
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

// The per-listing cache must give what a full local-time conversion gives, also across the
// changes to and from summer time.
TEST(LocalTimeCacheTest, AgreesWithTheFullConversion) {
    const char* pszSaved = std::getenv("TZ");
    const std::string strSaved = pszSaved ? pszSaved : "";
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    CLocalTimeCache cache;
    std::size_t nMismatches = 0;
    // 1979 to 2110 in steps that wander through every time of day, and a dense run across the
    // spring change of 2024 (2024-03-31 01:00 UTC).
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
    if (pszSaved)
        setenv("TZ", strSaved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(nMismatches, 0u);
}
