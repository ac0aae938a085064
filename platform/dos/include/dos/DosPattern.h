// A DOS search pattern for one name. Internal to platform/dos (a _find_t holds one).
#pragma once

#include <string_view>

// With '*' or '?' a pattern is matched field by field against the 8-character name and the
// 3-character extension, as the FCB services did: characters beyond a field's width are
// ignored, '*' fills the rest of its field with '?', '?' also matches the blank padding, and
// a pattern without a dot has a blank extension ("*" finds only names without one). Without
// wildcards the same rule names exactly one short name.
class CDosPattern {
public:
    CDosPattern() = default;
    explicit CDosPattern(std::string_view strPattern);

    static bool HasWildcards(std::string_view strPattern);
    // strShort is an upper-case short name, "." or "..".
    bool Matches(std::string_view strShort) const;

private:
    char m_achTemplate[11] = {}; // name field, then extension field, blank-padded
    // Every position '?', as "*.*" gives: every name matches, and the walk, which lists
    // each directory with that pattern, need not build a template per entry to know it.
    bool m_bMatchesAll = false;
};
