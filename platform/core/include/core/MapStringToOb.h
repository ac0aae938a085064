// A hash map from strings to object pointers. Entries sit in one open-addressed table of
// (hash, entry) slots that doubles whenever it is three quarters full, so a lookup stays
// constant-time at millions of keys and usually touches one slot and one entry. The map owns
// none of the objects. Iteration order is unspecified and changes as the table grows.
#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <cstdint>

class CMapStringToOb : public CObject {
    DECLARE_DYNAMIC(CMapStringToOb)
public:
    // The framework's block size is accepted; entries are pooled instead.
    explicit CMapStringToOb(int nBlockSize = 10);
    ~CMapStringToOb() override;
    CMapStringToOb(const CMapStringToOb&) = delete;
    CMapStringToOb& operator=(const CMapStringToOb&) = delete;

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }

    BOOL Lookup(LPCSTR key, CObject*& rValue) const;
    // The map keeps a copy of the key string, which shares the caller's text.
    void SetAt(const CString& key, CObject* newValue);
    CObject*& operator[](const CString& key);
    // One search either way: the value of key, or of a new entry for it with value nullptr.
    // rpKey receives the map's own key string, so new copies of the name can share its text.
    CObject*& FindOrAdd(LPCSTR key, const CString*& rpKey);
    BOOL RemoveKey(LPCSTR key);
    void RemoveAll();
    // Takes out the entry GetStartPosition would yield first and gives its value: for emptying
    // a large map a few entries at a time between other work. FALSE when the map is empty.
    BOOL RemoveFirst(CObject*& rValue);
    // Exchanges the whole contents with other's; no entry is copied.
    void Swap(CMapStringToOb& other) noexcept;

    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CObject*& rValue) const;
    // The same without copying the key: the text stays valid while the entry is in the map.
    void GetNextAssoc(POSITION& rNextPosition, LPCSTR& rKey, CObject*& rValue) const;

private:
    // 16 bytes: the hash is not kept, only its top bits in the slot; moving an entry, which
    // needs its home slot, hashes its key again.
    struct CAssoc {
        CString m_key;
        CObject* m_value;
    };
    // A slot is 0 when empty, else the entry's address with the top 16 bits of its hash in the
    // pointer's unused top 16 bits: probing past other keys reads no entry, and a slot costs 8
    // bytes.
    using SLOT = std::uintptr_t;
    static SLOT MakeSlot(CAssoc* pAssoc, UINT nHash);
    static CAssoc* SlotAssoc(SLOT slot) { return reinterpret_cast<CAssoc*>(slot & ADDRESS_MASK); }
    static bool SlotTagIs(SLOT slot, UINT nHash) { return (slot >> 48) == (nHash >> 16); }
    static constexpr SLOT ADDRESS_MASK = (SLOT(1) << 48) - 1;

    static UINT HashKey(LPCSTR key);
    // The slot holding key, or the empty slot where it would go.
    UINT FindSlot(LPCSTR key, UINT nHash) const;
    CAssoc* Insert(UINT nSlot, const CString& key, UINT nHash);
    void RemoveSlot(UINT nSlot);
    void GrowTable();
    POSITION FirstAssocFrom(UINT nSlot) const;
    const CAssoc* StepAssoc(POSITION& rNextPosition) const;

    SLOT* m_pSlots = nullptr;
    UINT m_nHashTableSize = 0; // a power of two once allocated
    int m_nCount = 0;
    UINT m_nLowestUsed = 0; // no slot below it is in use
};
