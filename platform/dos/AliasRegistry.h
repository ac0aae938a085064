// Which long name holds each alias given in this process, so that two different names are
// never listed as twins. Internal to platform/dos; one thread only.
#pragma once

#include <string_view>

class CAliasRegistry {
public:
    // True when the alias pszAlias is free or already held by strHost (ASCII case ignored);
    // a free alias becomes strHost's for the rest of the process. False when another name
    // holds it.
    static bool Claim(const char* pszAlias, std::string_view strHost);
};
