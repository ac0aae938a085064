/*
 * Turns the zone's file into parallel lists of start times and UTC offsets, which OffsetAt
 * searches. Current builds a new object when TZ differs from the last call, and earlier holders
 * keep theirs. Read parses the file and hands the changes to AddSpans, which asks localtime to
 * confirm them. An early return from Read leaves the lists empty, so OffsetAt answers false for
 * every time.
 */
#include "ZoneSpans.h"

#include "dos/DosDate.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

namespace {

constexpr std::time_t FIRST_SPANNED = 315532800; // 1980-01-01
constexpr std::time_t LAST_SPANNED = 4354819200; // 2108-01-01, a day past any zone's 2107

// Six counts of 4 bytes each start at byte 20, which makes 44.
constexpr std::size_t HEADER_SIZE = 44;

// The caller must have checked that the bytes exist. The cast keeps a byte above 0x7f from being
// sign-extended over the bits already gathered: 00 00 01 2c gives 300.
std::uint64_t BigEndian(const std::string& strData, std::size_t nAt, std::size_t nBytes) {
    std::uint64_t nValue = 0;
    for (std::size_t i = 0; i < nBytes; ++i)
        nValue = (nValue << 8) | static_cast<unsigned char>(strData[nAt + i]);
    return nValue;
}

// The file localtime reads for TZ, as the C library finds it; empty when TZ is a rule.
std::string ZoneFile(const char* pszZone) {
    std::string strZone = pszZone ? pszZone : "/etc/localtime";
    if (strZone.empty())
        strZone = "Universal";
    // A leading colon only marks a file name, so ":Europe/Paris" and "Europe/Paris" give the same
    // path.
    if (strZone.front() == ':')
        strZone.erase(0, 1);
    if (strZone.empty() || strZone.front() == '/')
        return strZone;
    const char* pszDir = std::getenv("TZDIR");
    return std::string(pszDir && *pszDir ? pszDir : "/usr/share/zoneinfo") + "/" + strZone;
}

} // namespace

std::shared_ptr<const CZoneSpans> CZoneSpans::Current() {
    static std::mutex mutex;
    static std::string strKey;
    static bool bHadZone = false;
    static std::shared_ptr<const CZoneSpans> pSpans;
    const char* pszZone = std::getenv("TZ");
    const std::lock_guard lock(mutex);
    // bHadZone is compared as well as the text, so an unset TZ is never taken for a set one. An
    // object without spans is kept too: a file that could not be read is not tried again until TZ
    // changes.
    if (!pSpans || bHadZone != (pszZone != nullptr) || (pszZone && strKey != pszZone)) {
        auto pNew = std::make_shared<CZoneSpans>();
        pNew->Read(pszZone);
        pSpans = std::move(pNew);
        bHadZone = pszZone != nullptr;
        strKey = pszZone ? pszZone : "";
    }
    return pSpans;
}

bool CZoneSpans::OffsetAt(std::time_t nTime, long& nOffset) const {
    if (m_arrStarts.empty() || nTime < m_arrStarts.front() || nTime >= m_nEnd)
        return false;
    // The first start after nTime follows the span that holds it, so one step back is right, and
    // the test against the first start guarantees there is one. With starts 100 and 200, time 200
    // belongs to the second span.
    const auto it = std::upper_bound(m_arrStarts.begin(), m_arrStarts.end(), nTime);
    nOffset = m_arrOffsets[static_cast<std::size_t>(std::distance(m_arrStarts.begin(), it)) - 1];
    // nOffset has been overwritten with UNCHECKED when this is false, so callers must go by the
    // result.
    return nOffset != UNCHECKED;
}

void CZoneSpans::Read(const char* pszZone) {
    const std::string strFile = ZoneFile(pszZone);
    std::ifstream file(strFile, std::ios::binary);
    if (strFile.empty() || !file)
        return;
    const std::string strData{std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>()};
    // Only the 64-bit part of a version 2 or later file counts: it lists every change, and its
    // footer tells what follows the last one.
    if (strData.size() < HEADER_SIZE || strData.compare(0, 4, "TZif") != 0 || strData[4] < '2')
        return;
    const auto Count = [&](std::size_t nHeader, std::size_t i) {
        return static_cast<std::size_t>(BigEndian(strData, nHeader + 20 + 4 * i, 4));
    };
    // isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt
    const std::size_t nFirstBlock = Count(0, 3) * 5 + Count(0, 4) * 6 + Count(0, 5) +
                                    Count(0, 2) * 8 + Count(0, 1) + Count(0, 0);
    // The first block is skipped by its size alone. Its times take 4 bytes, so a change with its
    // type index takes 5. With 2 changes, 2 types, 8 characters and nothing else it is 10 + 12 + 8
    // = 30 bytes, and the second header starts at 74.
    const std::size_t nHeader = HEADER_SIZE + nFirstBlock;
    if (strData.size() < nHeader + HEADER_SIZE || strData.compare(nHeader, 4, "TZif") != 0)
        return;
    const std::size_t nChanges = Count(nHeader, 3);
    const std::size_t nTypes = Count(nHeader, 4);
    if (Count(nHeader, 2) != 0 || nTypes == 0)
        return; // leap seconds: localtime's seconds are not plain arithmetic
    const std::size_t nTimesAt = nHeader + HEADER_SIZE;
    const std::size_t nIndexAt = nTimesAt + nChanges * 8;
    const std::size_t nTypesAt = nIndexAt + nChanges;
    const std::size_t nBlockEnd =
        nTypesAt + nTypes * 6 + Count(nHeader, 5) + Count(nHeader, 1) + Count(nHeader, 0);
    // The reads below index the data unchecked, so the whole block and two footer bytes must be
    // present first.
    if (strData.size() < nBlockEnd + 2)
        return;
    // The 32-bit signed step keeps offsets west of Greenwich negative: ff ff b9 b0 is -18000, five
    // hours behind.
    const auto TypeOffset = [&](std::size_t nType) {
        return static_cast<long>(
            static_cast<std::int32_t>(BigEndian(strData, nTypesAt + nType * 6, 4)));
    };
    // The first span starts in 1980 with type 0 until an earlier change overrides it. Changes in
    // 1970, 1979 and 1985 leave two spans: one from 1980 with the offset of 1979, and one from
    // 1985.
    std::vector<std::time_t> arrChanges{FIRST_SPANNED};
    std::vector<long> arrOffsets{TypeOffset(0)};
    for (std::size_t i = 0; i < nChanges; ++i) {
        const auto nChange = static_cast<std::time_t>(BigEndian(strData, nTimesAt + 8 * i, 8));
        const std::size_t nType = static_cast<unsigned char>(strData[nIndexAt + i]);
        if (nType >= nTypes)
            return;
        if (nChange <= FIRST_SPANNED)
            arrOffsets.back() = TypeOffset(nType);
        else if (nChange < LAST_SPANNED) {
            arrChanges.push_back(nChange);
            arrOffsets.push_back(TypeOffset(nType));
        }
    }
    // The footer between two newlines is the rule after the last change; a comma in it starts
    // the dates of a summer time.
    const std::size_t nFooterEnd = strData.find('\n', nBlockEnd + 1);
    if (strData[nBlockEnd] != '\n' || nFooterEnd == std::string::npos)
        return;
    const std::string strFooter = strData.substr(nBlockEnd + 1, nFooterEnd - nBlockEnd - 1);
    // "JST-9" has no comma, so the last offset holds to LAST_SPANNED; "CET-1CEST,M3.5.0,M10.5.0/3"
    // ends the spans at the last change.
    AddSpans(arrChanges, arrOffsets,
             !strFooter.empty() && strFooter.find(',') == std::string::npos);
}

// Both lists must have the same length and at least one element.
void CZoneSpans::AddSpans(const std::vector<std::time_t>& arrChanges,
                          const std::vector<long>& arrOffsets, bool bConstantAfter) {
    m_arrStarts = arrChanges;
    m_arrOffsets.resize(arrChanges.size());
    m_nEnd = bConstantAfter ? LAST_SPANNED : arrChanges.back();
    for (std::size_t i = 0; i < arrChanges.size(); ++i) {
        // When no constant offset follows, m_nEnd is the last start itself. Starts 100 and 200
        // then give a first span checked at 100 and 199, and a last one ending at 199, before it
        // begins, which is rejected without asking localtime.
        const std::time_t nLast = i + 1 < arrChanges.size() ? arrChanges[i + 1] - 1 : m_nEnd - 1;
        long nFirstOffset = 0;
        long nLastOffset = 0;
        const bool bChecked = nLast >= arrChanges[i] &&
                              CLocalTimeCache::PlainOffset(arrChanges[i], nFirstOffset) &&
                              CLocalTimeCache::PlainOffset(nLast, nLastOffset) &&
                              nFirstOffset == arrOffsets[i] && nLastOffset == arrOffsets[i];
        // A rejected span keeps its slot, so that both lists stay aligned by index.
        m_arrOffsets[i] = bChecked ? arrOffsets[i] : UNCHECKED;
    }
}
