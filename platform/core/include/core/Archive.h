// The framework's object archive: a buffered byte stream over a CFile in which objects are
// written with their class and read back as objects of that class.
//
// Stream rules: every word is 16 bits, little-endian. Class descriptions and objects are
// numbered in order of first appearance from 1 (0 is "no object"). An object is a tag word and,
// when new, its data:
//   0xFFFF            a class description (schema word, name length word, name bytes) follows,
//                     then the object's data; the class and then the object take numbers;
//   0x8000 | n        an object of class number n; it takes the next number, its data follows;
//   below 0x8000      a reference to object n written earlier (0: no object), no data.
// An object's data is whatever its Serialize writes. A count is a word below 0xFFFF, or the
// word 0xFFFF and the count as a double word.
//
// Only numbers up to 0x7FFD can be written in a tag. A class that would take 0x7FFE or more
// makes the archive fail with badIndex before anything of it is written. An object that takes
// such a number is still written, whole, under its class's tag, but nothing can refer to it:
// the archive does not remember it, so writing it again writes it whole again, and a long list
// is stored without a second copy of itself. Loading keeps the 16-bit bound: the object that
// would take 0x7FFE fails with badIndex.
//
// Storing passes the buffer to the file when the next piece does not fit and on Close; a
// storing archive must be closed, or aborted on a path that is already failing. Errors come
// as CArchiveException (stream rules) or CFileException (the file).
//
// Loading takes untrusted bytes: any file can be opened. Only serializable classes are
// created, and only those of SetLoadClasses when it was called; no length read from the
// stream allocates more than the bytes left in the file; objects nest at most
// MAX_LOAD_DEPTH deep; and a reference to an object read earlier fails with badIndex, since
// every object a load creates has exactly one owner (a reference to no object is fine).
#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <unordered_map>
#include <vector>

class CFile;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 512);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // Read returns fewer bytes than asked only at the end of the file.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    void Close();
    // Detaches from the file without writing what the buffer holds.
    void Abort();

    void WriteObject(const CObject* pOb);
    // Reads one object (or reference) whose class must derive from pClassRefRequested when it
    // is given. A new object belongs to the caller.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    // The classes a load may create; the archive does not own the records.
    void SetLoadClasses(std::vector<const CRuntimeClass*> arrClasses);
    void WriteCount(DWORD dwCount);
    DWORD ReadCount();

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(LONG l);
    CArchive& operator<<(DWORD dw);
    CArchive& operator<<(const CString& string);
    CArchive& operator<<(const CObject* pOb);
    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(LONG& l);
    CArchive& operator>>(DWORD& dw);
    CArchive& operator>>(CString& string);
    CArchive& operator>>(CObject*& pOb);

    static constexpr int MAX_LOAD_DEPTH = 32;

private:
    void FillBuffer(UINT nBytesNeeded);
    void ReadExactly(void* lpBuf, UINT nCount);
    // Fails with badIndex when the next number could not be written in a tag.
    void CheckNextNumber() const;
    CRuntimeClass* ReadClassDescription();
    // The bytes a load can still read: what the buffer holds and what the file has left.
    DWORD BytesLeft() const;

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_arrBuffer;
    UINT m_nBufPos = 0; // next byte to read or write
    UINT m_nBufMax = 0; // bytes held (loading)

    // Storing: the number of every class and object written. Loading: what each number
    // stands for, with a flag telling classes from objects.
    std::unordered_map<const void*, WORD> m_mapStored;
    struct CLoaded {
        void* m_pItem;
        bool m_bClass;
    };
    std::vector<CLoaded> m_arrLoaded;
    std::vector<const CRuntimeClass*> m_arrLoadClasses;
    UINT m_nMapCount = 1;
    int m_nLoadDepth = 0;
};
