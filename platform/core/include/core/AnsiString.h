// The window system's string operations in the ANSI character set as this host has it:
// letters are folded as ASCII only, so the bytes of UTF-8 text pass unchanged.
#pragma once

#include "core/Types.h"

// Compares with ASCII letters folded to upper case and, where that finds the strings equal,
// by their bytes: a case-sensitive total order in which upper-case names sort in plain byte
// order. Negative, zero or positive like strcmp.
int lstrcmp(LPCSTR lpszString1, LPCSTR lpszString2);
// Case-insensitive: zero when the strings differ only in the case of ASCII letters.
int lstrcmpi(LPCSTR lpszString1, LPCSTR lpszString2);
int lstrlen(LPCSTR lpszString);

// Convert the string in place and return it.
LPSTR AnsiLower(LPSTR lpszString);
LPSTR AnsiUpper(LPSTR lpszString);

inline char AnsiLowerChar(char ch) {
    return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;
}
inline char AnsiUpperChar(char ch) {
    return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
}
