// The list of recently used document files, kept in the profile: most recent first, an
// equal path moved up instead of repeated, at most a fixed number. The program shows it
// nowhere; it lives in the profile file between runs.
#pragma once

#include "core/String.h"

#include <vector>

class CRecentFileList {
public:
    // The entries are the section's keys made from lpszEntryFormat ("File%d") with 1, 2 ...
    CRecentFileList(LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize);

    int GetSize() const { return static_cast<int>(m_arrNames.size()); }
    // Empty for a place no path has taken.
    const CString& operator[](int nIndex) const { return m_arrNames[nIndex]; }

    // Puts the path first, moving an equal one up; the last one goes when the list is full.
    void Add(LPCSTR lpszPathName);
    // An entry missing from the profile (or no profile) is an empty place.
    void ReadList(LPCSTR lpszProfileName);
    // From the first entry up to the first empty place; nothing at all for an empty list.
    void WriteList(LPCSTR lpszProfileName) const;

private:
    CString EntryName(int nIndex) const;

    CString m_strSection;
    CString m_strEntryFormat;
    std::vector<CString> m_arrNames;
};
