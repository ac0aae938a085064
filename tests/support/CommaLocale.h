// A locale whose decimal separator is a comma (German), for tests that check that texts do not
// follow the user's locale. It is built from the system's locale sources into a temporary
// directory, so it needs no locale installed.
#pragma once

#include "support/TempTree.h"

class CCommaLocale {
public:
    CCommaLocale();
    // Puts the C locale back.
    ~CCommaLocale();
    CCommaLocale(const CCommaLocale&) = delete;
    CCommaLocale& operator=(const CCommaLocale&) = delete;

    // FALSE when the locale could not be built or selected here (the test then skips).
    bool IsActive() const { return m_bActive; }

private:
    CTempTree m_tree;
    bool m_bActive = false;
};
