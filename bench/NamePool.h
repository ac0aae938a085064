#pragma once

#include <string>
#include <vector>

#include "BenchRandom.h"

// The names the benchmarks give their files: a fixed pool of a few thousand common names
// (README.TXT, SETUP.EXE, index.html …) that recur all over a real disk, and generators of
// names that seldom recur. The pool is the same for every seed; only the draws depend on it.
class CNamePool {
public:
    CNamePool();

    // A common name in upper case, valid as 8.3; the first names of the pool come up far
    // more often than the last, as README.TXT does on a real disk.
    const std::string& DrawCommonShort(CBenchRandom& rng) const;
    // A common name that is not 8.3 (index.html, CMakeLists.txt …), skewed the same way.
    const std::string& DrawCommonLong(CBenchRandom& rng) const;

    // A file's host name, drawn as a real disk mixes them: about 40% from the common names (the
    // 8.3 ones in several letter cases), the rest random 8.3 names, long names and a few UTF-8
    // names; about 3% start with '.' (hidden).
    std::string DrawFileName(CBenchRandom& rng) const;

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
