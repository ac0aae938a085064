/*
 * Keeps a fixed number of recent file names, newest first, and stores them as numbered entries in
 * a profile section. An empty name is an unused slot.
 */
#include "afx/RecentFileList.h"

#include "win/Profile.h"

#include <algorithm>

namespace {

// The framework reads each entry into a buffer of this size.
constexpr int ENTRY_BUFFER = 260;

} // namespace

CRecentFileList::CRecentFileList(LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize)
    : m_strSection(lpszSection), m_strEntryFormat(lpszEntryFormat),
      m_arrNames(static_cast<std::size_t>(nSize)) {}

CString CRecentFileList::EntryName(int nIndex) const {
    CString strEntry;
    // Entries count from 1: with the format "File%d", index 0 is "File1".
    strEntry.Format(m_strEntryFormat, nIndex + 1);
    return strEntry;
}

void CRecentFileList::Add(LPCSTR lpszPathName) {
    const CString strPath(lpszPathName);
    auto itFound = std::find(m_arrNames.begin(), m_arrNames.end(), strPath);
    // A new name takes over the last slot, so the list must have at least one.
    if (itFound == m_arrNames.end())
        itFound = m_arrNames.end() - 1;
    // From a, b, c, adding c gives c, a, b, while adding d gives d, a, b.
    std::rotate(m_arrNames.begin(), itFound, itFound + 1);
    m_arrNames.front() = strPath;
}

void CRecentFileList::ReadList(LPCSTR lpszProfileName) {
    for (int i = 0; i < GetSize(); ++i) {
        char szName[ENTRY_BUFFER];
        ::GetPrivateProfileString(m_strSection, EntryName(i), "", szName, sizeof szName,
                                  lpszProfileName);
        m_arrNames[static_cast<std::size_t>(i)] = szName;
    }
}

void CRecentFileList::WriteList(LPCSTR lpszProfileName) const {
    // Writing stops at the first empty slot; later entries in the profile stay as they are.
    for (int i = 0; i < GetSize() && !(*this)[i].IsEmpty(); ++i)
        ::WritePrivateProfileString(m_strSection, EntryName(i), (*this)[i], lpszProfileName);
}
