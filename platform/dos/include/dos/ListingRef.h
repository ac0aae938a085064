// A reference to one directory listing of the layer (its own type, internal to platform/dos):
// the listing lives, and its directory stays open, while a reference to it does. Public only so
// that a directory scan can hold one; nothing outside the layer makes or reads them.
#pragma once

class CDosListing;

class CListingRef {
public:
    CListingRef() = default;
    // A further reference to a listing that someone holds.
    explicit CListingRef(CDosListing& listing);
    ~CListingRef() { Reset(); }
    CListingRef(CListingRef&& other) noexcept : m_pListing(other.m_pListing) {
        other.m_pListing = nullptr;
    }
    CListingRef& operator=(CListingRef&& other) noexcept;
    CListingRef(const CListingRef&) = delete;
    CListingRef& operator=(const CListingRef&) = delete;

    CDosListing* Get() const { return m_pListing; }
    CDosListing* operator->() const { return m_pListing; }
    CDosListing& operator*() const { return *m_pListing; }
    explicit operator bool() const { return m_pListing != nullptr; }
    // Lets the listing go; the last reference frees it.
    void Reset();

private:
    friend class CDosListing;
    // Takes over the reference that a listing just finished starts with.
    struct CAdopt {};
    CListingRef(CDosListing* pListing, CAdopt) : m_pListing(pListing) {}

    CDosListing* m_pListing = nullptr;
};
