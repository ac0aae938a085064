#pragma once

#include <string>
#include <vector>

#include "BenchRandom.h"

// The names the benchmarks give their files: a fixed pool of a few thousand common names
// (README.TXT, SETUP.EXE, index.html …) that recur all over a real disk, and generators of
// names that seldom recur. The pool is the same for every seed; only the draws depend on it.
class CNamePool {
public:
    // How DrawFileName mixes its kinds of name: a draw below m_dCommon takes a common name,
    // below m_dShort a random 8.3 name, below m_dLong a long name, and a UTF-8 name above.
    struct CMix {
        double m_dCommon;
        double m_dShort;
        double m_dLong;
    };
    // About 40% common names, as on a disk of programs and documents.
    static constexpr CMix DEFAULT_MIX = {0.40, 0.78, 0.995};

    CNamePool();

    // A common name in upper case, valid as 8.3; the first names of the pool come up far
    // more often than the last, as README.TXT does on a real disk.
    const std::string& DrawCommonShort(CBenchRandom& rng) const;
    // A common name that is not 8.3 (index.html, CMakeLists.txt …), skewed the same way.
    const std::string& DrawCommonLong(CBenchRandom& rng) const;

    // A file's host name, drawn as a real disk mixes them: common names (the 8.3 ones in several
    // letter cases), random 8.3 names, long names and a few UTF-8 names in the shares mix
    // gives; about 3% start with '.' (hidden).
    std::string DrawFileName(CBenchRandom& rng, const CMix& mix = DEFAULT_MIX) const;

    // A random valid 8.3 name in upper case, e.g. QX7Z04.DAT.
    static std::string MakeShortName(CBenchRandom& rng);
    // A long name with spaces, several dots or mixed case, e.g. "Copy of report.final 0413.Docx".
    static std::string MakeLongName(CBenchRandom& rng);
    // A name with characters outside ASCII.
    static std::string MakeUtf8Name(CBenchRandom& rng);
    // A directory name: mostly short upper-case names, some long or lower-case ones.
    static std::string MakeDirectoryName(CBenchRandom& rng);

private:
    std::vector<std::string> m_arrShort;
    std::vector<std::string> m_arrLong;
};
