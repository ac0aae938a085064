// A hash map from strings to object pointers. The table doubles whenever the entries
// outnumber its buckets, so lookups stay constant-time at millions of keys. The map owns
// none of the objects. Iteration order is unspecified and changes as the table grows.
#pragma once

#include "core/Object.h"
#include "core/String.h"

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
    BOOL RemoveKey(LPCSTR key);
    void RemoveAll();

    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CObject*& rValue) const;

private:
    struct CAssoc {
        CAssoc* m_pNext;
        UINT m_nHashValue;
        CString m_key;
        CObject* m_value;
    };

    static UINT HashKey(LPCSTR key);
    CAssoc* GetAssocAt(LPCSTR key, UINT nHash) const;
    void GrowTable();
    POSITION FirstAssocFrom(UINT nBucket) const;

    CAssoc** m_pHashTable = nullptr;
    UINT m_nHashTableSize = 0; // a power of two once allocated
    int m_nCount = 0;
};
