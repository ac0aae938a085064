#include "ListingCache.h"

#include "Listing.h"

CListingCache& CListingCache::ForPlainSearches() {
    static auto* s_pCache = new CListingCache;
    return *s_pCache;
}

CDosListing* CListingCache::Find(std::string_view strKey) const {
    const auto it = m_mapListings.find(strKey);
    return it == m_mapListings.end() ? nullptr : it->second;
}

void CListingCache::Insert(CDosListing* pListing) {
    // Erased first so that the stored key views the new listing's string, not the old one's.
    m_mapListings.erase(pListing->GetKey());
    m_mapListings.emplace(pListing->GetKey(), pListing);
}

void CListingCache::Forget(const CDosListing* pListing) {
    const auto it = m_mapListings.find(pListing->GetKey());
    if (it != m_mapListings.end() && it->second == pListing)
        m_mapListings.erase(it);
}
