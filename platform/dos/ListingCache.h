// The listings some directory search holds, by DOS directory path, so that resolving a pattern
// below a directory being walked starts from its listing instead of the drive root. Holds no
// references: a listing is in the cache exactly while someone holds it. Each walk has one of
// its own; plain directory searches share the program's (ForPlainSearches). Internal to
// platform/dos; one thread only.
#pragma once

#include <string_view>
#include <unordered_map>

class CDosListing;

class CListingCache {
public:
    // Never destroyed, so that a _find_t released during exit still finds it.
    static CListingCache& ForPlainSearches();

    // The live listing of strKey ("C:\DIR"), or nullptr.
    CDosListing* Find(std::string_view strKey) const;
    // Makes pListing the one found under its key; an older listing of the same directory
    // stays with its holders but is no longer found.
    void Insert(CDosListing* pListing);
    void Forget(const CDosListing* pListing);
    // The drive table changed: no key means what it meant.
    void Clear() { m_mapListings.clear(); }

private:
    // Keys view the listings' own key strings, which live as long as the entries.
    std::unordered_map<std::string_view, CDosListing*> m_mapListings;
};
