// A hash map from strings to object pointers. Entries lie in the order they were added in
// chunks that never move, and one open-addressed table of 32-bit slots, rebuilt (twice the size
// when the entries need it) whenever it is three quarters full, finds them: a lookup stays
// constant-time at millions of keys and usually touches one slot and one entry. The map owns
// none of the objects. Iteration order is unspecified.
#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <cstdint>
#include <vector>

class CMapStringToOb : public CObject {
    DECLARE_DYNAMIC(CMapStringToOb)
public:
    // The framework's block size is accepted; entries are kept in chunks of their own instead.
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
    // A value's reference stays valid while keys are added; removing a key may move the
    // entry added last into its place.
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
    // 16 bytes; the hash is not kept, so rebuilding the table hashes every key again.
    struct CAssoc {
        CString m_key;
        CObject* m_value;
    };
    static constexpr int CHUNK_SHIFT = 10; // 1024 entries, 16 KiB a chunk
    static constexpr UINT CHUNK_MASK = (1u << CHUNK_SHIFT) - 1;

    // A slot is 0 when empty, else the entry's index + 1 in its low bits, below the table's
    // size, and above them the same bits of the key's hash, whose low bits chose the slot:
    // probing past other keys reads no entry, and a slot costs 4 bytes. A removed entry's slot
    // holds RemovedSlot(), whose low bits no index + 1 reaches while the table is at most three
    // quarters full.
    using SLOT = std::uint32_t;
    SLOT RemovedSlot() const { return m_nSlotMask; }
    SLOT MakeSlot(UINT nIndex, UINT nHash) const { return (nHash & ~m_nSlotMask) | (nIndex + 1); }
    UINT SlotIndex(SLOT slot) const { return (slot & m_nSlotMask) - 1; }
    bool SlotTagIs(SLOT slot, UINT nHash) const { return ((slot ^ nHash) & ~m_nSlotMask) == 0; }
    CAssoc& AssocAt(UINT nIndex) const {
        return m_arrChunks[nIndex >> CHUNK_SHIFT][nIndex & CHUNK_MASK];
    }

    static UINT HashKey(LPCSTR key);
    // The slot holding key, or the empty slot where it would go.
    UINT FindSlot(LPCSTR key, UINT nHash) const;
    // The slot of the entry at nIndex.
    UINT SlotOfIndex(UINT nIndex) const;
    CAssoc* Insert(UINT nSlot, CString key, UINT nHash);
    void AddChunk();
    void RemoveSlot(UINT nSlot);
    bool IsFull() const;
    void RebuildTable();
    const CAssoc* StepAssoc(POSITION& rNextPosition) const;

    SLOT* m_pSlots = nullptr;
    UINT m_nHashTableSize = 0; // a power of two once allocated
    UINT m_nSlotMask = 0;      // m_nHashTableSize - 1
    int m_nCount = 0;          // the entries, at indices 0 to m_nCount - 1
    UINT m_nRemoved = 0;       // slots holding RemovedSlot()
    std::vector<CAssoc*> m_arrChunks;
};
