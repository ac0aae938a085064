// The framework's string: one pointer to reference-counted, copy-on-write text, so copies of
// a string (the directory of every record found in one directory, the name shared by a
// group's records) cost no allocation. Text is bytes ended by a zero; letters fold as ASCII.
// Reference counts are not atomic: strings belong to the program's one thread.
#pragma once

#include "core/Types.h"

class CString {
public:
    CString();
    CString(const CString& stringSrc);
    CString(CString&& stringSrc) noexcept;
    CString(LPCSTR lpsz); // nullptr gives an empty string
    CString(LPCSTR lpch, int nLength);
    CString(char ch, int nRepeat = 1);
    ~CString();

    CString& operator=(const CString& stringSrc);
    CString& operator=(CString&& stringSrc) noexcept;
    CString& operator=(LPCSTR lpsz);
    CString& operator=(char ch);

    int GetLength() const { return Data()->m_nDataLength; }
    BOOL IsEmpty() const { return GetLength() == 0; }
    void Empty();

    char GetAt(int nIndex) const;
    char operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, char ch);
    operator LPCSTR() const { return m_pchData; }

    CString& operator+=(const CString& string);
    CString& operator+=(LPCSTR lpsz);
    CString& operator+=(char ch);

    // strcmp order, and the same with ASCII case ignored.
    int Compare(LPCSTR lpsz) const;
    int CompareNoCase(LPCSTR lpsz) const;

    // Counts and positions are clamped to the string, as the framework did.
    CString Mid(int nFirst, int nCount) const;
    CString Mid(int nFirst) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;

    void MakeUpper();
    void MakeLower();

    // Zero-based index of the first (last) occurrence, or -1.
    int Find(char ch) const;
    int Find(LPCSTR lpszSub) const;
    int ReverseFind(char ch) const;

    // printf-style formatting of the whole string.
    void Format(LPCSTR lpszFormat, ...) __attribute__((format(printf, 2, 3)));

    // Direct access to a private copy of at least nMinBufLength characters and the zero after
    // them. The string's length is undefined until ReleaseBuffer gives it (-1: up to the
    // first zero).
    LPSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);

private:
    struct CStringData {
        int m_nRefs; // negative for the shared empty string, which is never freed
        int m_nDataLength;
        char* Chars() { return reinterpret_cast<char*>(this + 1); }
    };

    CStringData* Data() const { return reinterpret_cast<CStringData*>(m_pchData) - 1; }
    static CStringData* AllocData(int nLength);
    static void Release(CStringData* pData) noexcept;
    void AssignCopy(LPCSTR lpch, int nLength);
    void Append(LPCSTR lpch, int nLength);
    void CopyBeforeWrite();

    char* m_pchData;
};

CString operator+(const CString& string1, const CString& string2);
CString operator+(const CString& string, LPCSTR lpsz);
CString operator+(LPCSTR lpsz, const CString& string);
CString operator+(const CString& string, char ch);
CString operator+(char ch, const CString& string);

bool operator==(const CString& s1, const CString& s2);
bool operator==(const CString& s1, LPCSTR s2);
bool operator==(LPCSTR s1, const CString& s2);
bool operator!=(const CString& s1, const CString& s2);
bool operator!=(const CString& s1, LPCSTR s2);
bool operator!=(LPCSTR s1, const CString& s2);
bool operator<(const CString& s1, const CString& s2);

// Field nIndex (from 0) of a text whose fields are separated by newlines, as resource strings
// ("prompt\ntip") and drive lists hold them; empty when the text has fewer fields.
CString NewlineField(const CString& strText, int nIndex);
