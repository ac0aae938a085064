/*
 * Compares and case-converts zero-terminated strings byte by byte. Both comparisons rest on
 * CompareFolded, which orders by the uppercase form; lstrcmp adds a plain byte comparison to break
 * ties.
 */
#include "core/AnsiString.h"

#include <cstring>

namespace {

int CompareFolded(LPCSTR psz1, LPCSTR psz2) {
    const auto* p1 = reinterpret_cast<const unsigned char*>(psz1);
    const auto* p2 = reinterpret_cast<const unsigned char*>(psz2);
    for (;; ++p1, ++p2) {
        // Unsigned again before comparing, or bytes from 0x80 up would sort below ASCII where char
        // is signed.
        const auto ch1 = static_cast<unsigned char>(AnsiUpperChar(static_cast<char>(*p1)));
        const auto ch2 = static_cast<unsigned char>(AnsiUpperChar(static_cast<char>(*p2)));
        if (ch1 != ch2)
            return ch1 < ch2 ? -1 : 1;
        if (ch1 == 0)
            return 0;
    }
}

} // namespace

int lstrcmp(LPCSTR lpszString1, LPCSTR lpszString2) {
    const int nFolded = CompareFolded(lpszString1, lpszString2);
    if (nFolded != 0)
        return nFolded;
    // Reached only when the folded strings are equal: "a" against "A" gives 1, while "a" against
    // "B" has already returned -1.
    const int nBytes = std::strcmp(lpszString1, lpszString2);
    return nBytes < 0 ? -1 : nBytes > 0 ? 1 : 0;
}

int lstrcmpi(LPCSTR lpszString1, LPCSTR lpszString2) {
    return CompareFolded(lpszString1, lpszString2);
}

int lstrlen(LPCSTR lpszString) {
    return lpszString ? static_cast<int>(std::strlen(lpszString)) : 0;
}

LPSTR AnsiLower(LPSTR lpszString) {
    for (char* p = lpszString; *p; ++p)
        *p = AnsiLowerChar(*p);
    return lpszString;
}

LPSTR AnsiUpper(LPSTR lpszString) {
    for (char* p = lpszString; *p; ++p)
        *p = AnsiUpperChar(*p);
    return lpszString;
}
