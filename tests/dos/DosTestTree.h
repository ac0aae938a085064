// What the DOS layer's tests share: a temporary tree mapped as drive c, and listings of it.
#pragma once

#include "core/Types.h"
#include "dos/Find.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

struct CListedEntry {
    std::string m_strName;
    unsigned m_nAttrib = 0;
    DWORD m_lSize = 0;
    WORD m_wTime = 0;
    WORD m_wDate = 0;
    CDosFileId m_fileId;
};

// Every entry find first / find next return, in order; empty when find first fails.
std::vector<CListedEntry> ListEntries(const std::string& strPattern, unsigned nAttrib);
std::vector<std::string> ListNames(const std::string& strPattern, unsigned nAttrib);
// The identity of the file a search lists under strPath ("c:\dir\NAME.TXT"), read afresh;
// identity 0 when it lists none.
CDosFileId FileIdOf(const std::string& strPath);

// A symbolic link at strRelative inside the tree pointing at strTarget (taken literally).
void MakeLink(const CTempTree& tree, const std::string& strTarget, const std::string& strRelative);
void SetModified(const CTempTree& tree, const std::string& strRelative, long long nTime);
// The descriptors this process holds open, to see that a listing gives back what it took.
std::size_t CountOpenDescriptors();

class CDosTreeTest : public ::testing::Test {
protected:
    void SetUp() override;

    CTempTree m_tree;
};
