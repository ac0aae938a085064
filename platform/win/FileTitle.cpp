// Apart from the file dialogs: a document takes its title from its path without them, also in
// a program that shows no window.
#include "win/CommonDialogs.h"

#include <cstring>

short GetFileTitle(LPCSTR lpszFile, LPSTR lpszTitle, WORD cbBuf) {
    LPCSTR lpszName = std::strrchr(lpszFile, '/');
    lpszName = lpszName ? lpszName + 1 : lpszFile;
    const std::size_t nNeeded = std::strlen(lpszName) + 1;
    if (nNeeded > cbBuf)
        return static_cast<short>(nNeeded);
    std::memcpy(lpszTitle, lpszName, nNeeded);
    return 0;
}
