// The listings some _find_t holds, by DOS directory path, so that resolving a pattern below
// a directory being walked starts from its listing instead of the drive root. Holds no
// references: a listing is in the cache exactly while someone holds it. Internal to
// platform/dos; one thread only.
#pragma once

#include <string_view>

class CDosListing;

class CListingCache {
public:
    // The live listing of strKey ("C:\DIR"), or nullptr.
    static CDosListing* Find(std::string_view strKey);
    // Makes pListing the one found under its key; an older listing of the same directory
    // stays with its holders but is no longer found.
    static void Insert(CDosListing* pListing);
    static void Forget(const CDosListing* pListing);
    // The drive table changed: no key means what it meant.
    static void Clear();
};
