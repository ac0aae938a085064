#include "ListingCache.h"

#include "Listing.h"

#include <unordered_map>

namespace {

// Keys view the listings' own key strings, which live as long as the entries. Never
// destroyed, so that a _find_t released during exit still finds it.
std::unordered_map<std::string_view, CDosListing*>& Listings() {
    static auto* s_pmapListings = new std::unordered_map<std::string_view, CDosListing*>;
    return *s_pmapListings;
}

} // namespace

CDosListing* CListingCache::Find(std::string_view strKey) {
    const auto it = Listings().find(strKey);
    return it == Listings().end() ? nullptr : it->second;
}

void CListingCache::Insert(CDosListing* pListing) {
    // Erased first so that the stored key views the new listing's string, not the old one's.
    Listings().erase(pListing->GetKey());
    Listings().emplace(pListing->GetKey(), pListing);
}

void CListingCache::Forget(const CDosListing* pListing) {
    const auto it = Listings().find(pListing->GetKey());
    if (it != Listings().end() && it->second == pListing)
        Listings().erase(it);
}

void CListingCache::Clear() {
    Listings().clear();
}
