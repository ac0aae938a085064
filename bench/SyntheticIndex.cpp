#include "SyntheticIndex.h"

#include "BenchRandom.h"
#include "NamePool.h"
#include "doc/TwinlyDoc.h"
#include "dos/Find.h"
#include "dos/ShortName.h"

#include <string>

namespace {

// A lower-case directory text a few levels deep, as the walk passes it: "c:\dir\sub\".
CString MakeDirectoryText(CBenchRandom& rng, std::uint64_t nNumber) {
    std::string strDir = "c:\\";
    const std::uint64_t nLevels = rng.Between(1, 6);
    for (std::uint64_t i = 0; i < nLevels; ++i) {
        for (char c : CNamePool::MakeDirectoryName(rng))
            strDir += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        strDir += '\\';
    }
    // The running number keeps directory texts distinct even when the random levels repeat.
    return CString((strDir + "d" + std::to_string(nNumber) + "\\").c_str());
}

// Year from 1980 sits above bit 9, month above bit 5, day below: 2000-01-01 gives 20 << 9 | 1 << 5
// | 1 = 0x2821.
WORD PackDate(std::uint64_t nYear, std::uint64_t nMonth, std::uint64_t nDay) {
    return static_cast<WORD>(((nYear - 1980) << 9) | (nMonth << 5) | nDay);
}

// Seconds are stored halved, so odd ones round down: 13:45:31 packs 15 and gives 0x6DAF.
WORD PackTime(std::uint64_t nHour, std::uint64_t nMinute, std::uint64_t nSecond) {
    return static_cast<WORD>((nHour << 11) | (nMinute << 5) | (nSecond / 2));
}

} // namespace

void CSyntheticIndex::Fill(CTwinlyDoc& doc, std::uint64_t nRecords, std::uint64_t nSeed) {
    CBenchRandom rng(nSeed);
    const CNamePool pool;
    CString strDir;
    std::uint64_t nLeftInDirectory = 0;
    std::uint64_t nDirectories = 0;
    char szName[CShortName::MAX_LENGTH + 1];
    CFoundFile entry{szName, nullptr, {}};
    entry.m_status.attrib = _A_ARCH;
    for (std::uint64_t nFiled = 0; nFiled < nRecords;) {
        const std::string strHost = pool.DrawFileName(rng);
        // A search that asks for directories only never returns hidden files.
        if (strHost[0] == '.')
            continue;
        if (nLeftInDirectory == 0) {
            strDir = MakeDirectoryText(rng, ++nDirectories);
            nLeftInDirectory = rng.LogUniform(8, 400);
        }
        --nLeftInDirectory;
        CShortName::MakePrimary(strHost, szName);
        entry.m_status.wr_date =
            PackDate(rng.Between(1980, 2025), rng.Between(1, 12), rng.Between(1, 28));
        entry.m_status.wr_time = PackTime(rng.Below(24), rng.Below(60), rng.Below(60));
        entry.m_status.size = static_cast<DWORD>(rng.LogUniform(1, 4 << 20));
        doc.AddFile(entry, strDir);
        ++nFiled;
    }
}
