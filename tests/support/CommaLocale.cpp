/*
 * Builds a German locale with localedef, selects it and probes the result; a failed step leaves
 * the locale inactive.
 */
#include "support/CommaLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

CCommaLocale::CCommaLocale() {
    const std::string strCommand =
        "localedef -i de_DE -f UTF-8 '" + m_tree.Path("de_DE.UTF-8") + "' >/dev/null 2>&1";
    if (std::system(strCommand.c_str()) != 0)
        return;
    setenv("LOCPATH", m_tree.Root().c_str(), 1);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        return;
    char szProbe[16];
    std::snprintf(szProbe, sizeof szProbe, "%.1f", 2.0);
    // Only the printed text proves the comma: 2.0 must come out as "2,0".
    m_bActive = std::strcmp(szProbe, "2,0") == 0;
}

CCommaLocale::~CCommaLocale() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}
