// 8.3 names for host names: the plain upper-cased form when the name is a valid 8.3 name,
// an alias with '~' otherwise. Internal to platform/dos, and used by tools that build
// directory-search entries by hand.
#pragma once

#include <string_view>

// Short names are always upper-case ASCII, so comparing them byte by byte is the
// case-insensitive comparison DOS makes. Buffers hold 12 characters and a NUL.
class CShortName {
public:
    static constexpr unsigned MAX_LENGTH = 12;

    // True when the name, once its ASCII letters are upper-cased, is a valid 8.3 name.
    static bool IsValid(std::string_view strHost);

    // The name an entry shows when nothing in its directory collides with it:
    // the upper-cased name itself when valid (true), else its first alias (false).
    static bool MakePrimary(std::string_view strHost, char* pszShort);

    // Alias number nRound of a host name (round 0 is the first alias). It depends only on
    // the name with ASCII case ignored: '~' and seven base-32 digits of a 64-bit FNV-1a hash
    // of the case-folded name (35 bits, the whole name field), then '.' and the first three
    // valid characters of the last extension, if it has any (a leading dot starts none).
    static void MakeAlias(std::string_view strHost, unsigned nRound, char* pszShort);

    // Letters count in either case: a name is judged after upper-casing.
    static bool IsValidChar(unsigned char ch);
    static char ToUpper(char ch) { return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch; }
    static char ToLower(char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; }

    // Upper-cases a DOS name typed by a caller into pszShort; false when it is too long to
    // be any entry's short name.
    static bool Normalize(std::string_view strDos, char* pszShort);
};
