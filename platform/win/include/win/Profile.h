// Profile files: text files of [Section] headers and Key=Value lines, as the window system
// kept its program settings. A file name without a directory lies in the Windows directory:
// $TWINSCAN_WINDIR when set, else $XDG_CONFIG_HOME, else ~/.config. Section and key names
// compare without regard to ASCII case. Writing creates the file (and the Windows directory)
// only when there is something to write, and replaces the file whole, so a failed write
// leaves the old file as it was.
#pragma once

#include "win/WinTypes.h"

#include <string>

// The directory that holds profile files without a directory of their own.
std::string GetWindowsDirectoryPath();

// Copies the value, or lpDefault when the file, the section or the key is missing, into the
// buffer (at most nSize - 1 characters and a zero); returns the number of characters copied.
DWORD GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                              LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
// The value's leading decimal digits, or nDefault when the key is missing.
UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault, LPCSTR lpFileName);
// lpString nullptr deletes the key; lpKeyName nullptr deletes the whole section.
BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                               LPCSTR lpFileName);
