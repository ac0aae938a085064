/*
 * Reads and writes INI files without any cache: a lookup parses the file again, and a write loads
 * it, changes one section or entry and replaces the whole file. The parse keeps just section
 * headers and key=value lines, so comments do not survive a write. Names match regardless of ASCII
 * case, and sections and entries keep their order in the file.
 */
#include "win/Profile.h"

#include "core/BufferCopy.h"
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace {

struct CEntry {
    std::string m_strKey;
    std::string m_strValue;
};

// Sections that repeat a name stay separate elements; they are not merged.
struct CSection {
    std::string m_strName;
    std::vector<CEntry> m_arrEntries;
};

// The length test comes first because std::equal reads as many characters from psz2 as str1 has.
// Folding by hand covers a to z only and does not depend on the locale.
bool SameName(const std::string& str1, const char* psz2) {
    if (str1.size() != std::strlen(psz2))
        return false;
    return std::equal(str1.begin(), str1.end(), psz2, [](char a, char b) {
        const auto Upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        return Upper(a) == Upper(b);
    });
}

// Stripping '\r' as well lets files with CRLF line ends parse like the others.
std::string Trimmed(const std::string& str) {
    const auto nFirst = str.find_first_not_of(" \t\r");
    if (nFirst == std::string::npos)
        return {};
    const auto nLast = str.find_last_not_of(" \t\r");
    return str.substr(nFirst, nLast - nFirst + 1);
}

// Any slash makes the name a path to be used as it is, even "./a.ini"; a bare name goes into the
// settings directory. Either way the result holds a slash, which WriteProfile needs to split off
// the directory.
std::string FullPath(LPCSTR lpFileName) {
    if (std::strchr(lpFileName, '/'))
        return lpFileName;
    return GetWindowsDirectoryPath() + "/" + lpFileName;
}

// A file that cannot be opened reads as one without sections, so a first write can start from
// nothing.
std::vector<CSection> ReadProfile(const std::string& strPath) {
    std::vector<CSection> arrSections;
    std::ifstream in(strPath);
    std::string strLine;
    while (std::getline(in, strLine)) {
        strLine = Trimmed(strLine);
        if (strLine.empty() || strLine[0] == ';')
            continue;
        if (strLine.front() == '[' && strLine.back() == ']') {
            arrSections.push_back({strLine.substr(1, strLine.size() - 2), {}});
            continue;
        }
        // Splits at the first '=' only: "path=a=b" gives the key "path" and the value "a=b".
        // Entries before the first header have no section to join and are skipped.
        const auto nEquals = strLine.find('=');
        if (nEquals == std::string::npos || arrSections.empty())
            continue;
        arrSections.back().m_arrEntries.push_back(
            {Trimmed(strLine.substr(0, nEquals)), Trimmed(strLine.substr(nEquals + 1))});
    }
    return arrSections;
}

bool WriteProfile(const std::string& strPath, const std::vector<CSection>& arrSections) {
    std::ostringstream out;
    for (const CSection& section : arrSections) {
        // A section whose last key was deleted disappears from the file here.
        if (section.m_arrEntries.empty())
            continue;
        out << '[' << section.m_strName << "]\n";
        for (const CEntry& entry : section.m_arrEntries)
            out << entry.m_strKey << '=' << entry.m_strValue << '\n';
        out << '\n';
    }
    const std::string strDir = strPath.substr(0, strPath.rfind('/'));
    ::mkdir(strDir.c_str(), 0700); // may exist already; the open below tells
    // The new content goes to a neighbouring file and is renamed over the old one, so a failed
    // write leaves the old profile intact. Being in the same directory keeps the rename within one
    // file system.
    const std::string strTemp = strPath + ".tmp";
    {
        // The inner scope closes the stream before the rename. The explicit flush brings out
        // errors such as a full disk while the old file is still in place.
        std::ofstream file(strTemp, std::ios::trunc);
        if (!(file << out.str()) || !file.flush())
            return false;
    }
    if (std::rename(strTemp.c_str(), strPath.c_str()) != 0) {
        std::remove(strTemp.c_str());
        return false;
    }
    return true;
}

// The first match wins, and a key missing from one section is still sought in later sections of
// the same name.
std::optional<std::string> Lookup(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpFileName) {
    for (const CSection& section : ReadProfile(FullPath(lpFileName))) {
        if (!SameName(section.m_strName, lpAppName))
            continue;
        for (const CEntry& entry : section.m_arrEntries) {
            if (SameName(entry.m_strKey, lpKeyName))
                return entry.m_strValue;
        }
    }
    return std::nullopt;
}

} // namespace

// A variable that is set but empty counts as unset. With no usable HOME the path is relative to
// the current directory.
std::string GetWindowsDirectoryPath() {
    if (const char* pszDir = std::getenv("TWINSCAN_WINDIR"); pszDir && *pszDir)
        return pszDir;
    if (const char* pszDir = std::getenv("XDG_CONFIG_HOME"); pszDir && *pszDir)
        return pszDir;
    const char* pszHome = std::getenv("HOME");
    return std::string(pszHome && *pszHome ? pszHome : ".") + "/.config";
}

DWORD GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                              LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
    const std::string strValue =
        Lookup(lpAppName, lpKeyName, lpFileName).value_or(lpDefault ? lpDefault : "");
    return static_cast<DWORD>(CopyToBuffer(strValue, lpReturnedString, nSize));
}

UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault, LPCSTR lpFileName) {
    const auto value = Lookup(lpAppName, lpKeyName, lpFileName);
    if (!value)
        return static_cast<UINT>(nDefault);
    // Reads leading digits only: "12abc" gives 12, while "-5" and an empty value give 0. The
    // default is for a missing key, not for a value that is no number.
    UINT nValue = 0;
    for (char ch : *value) {
        if (ch < '0' || ch > '9')
            break;
        nValue = nValue * 10 + static_cast<UINT>(ch - '0');
    }
    return nValue;
}

// A null lpKeyName deletes the whole section and a null lpString deletes one key. Deleting what is
// not there succeeds without touching the file.
BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                               LPCSTR lpFileName) {
    const std::string strPath = FullPath(lpFileName);
    std::vector<CSection> arrSections = ReadProfile(strPath);
    auto itSection = std::find_if(arrSections.begin(), arrSections.end(), [&](const CSection& s) {
        return SameName(s.m_strName, lpAppName);
    });
    if (!lpKeyName) {
        if (itSection == arrSections.end())
            return TRUE;
        arrSections.erase(itSection);
        return WriteProfile(strPath, arrSections);
    }
    if (itSection == arrSections.end()) {
        if (!lpString)
            return TRUE;
        arrSections.push_back({lpAppName, {}});
        // push_back may move the elements, so the iterator has to be taken anew.
        itSection = arrSections.end() - 1;
    }
    auto& arrEntries = itSection->m_arrEntries;
    auto itEntry = std::find_if(arrEntries.begin(), arrEntries.end(),
                                [&](const CEntry& e) { return SameName(e.m_strKey, lpKeyName); });
    if (!lpString) {
        if (itEntry == arrEntries.end())
            return TRUE;
        arrEntries.erase(itEntry);
    } else if (itEntry == arrEntries.end()) {
        arrEntries.push_back({lpKeyName, lpString});
    } else {
        // Only the value changes; the key keeps the spelling it has in the file.
        itEntry->m_strValue = lpString;
    }
    return WriteProfile(strPath, arrSections);
}
