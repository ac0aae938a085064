// What a search of the window left out of its list, gathered while it runs and said in one
// message once it has ended: how much, the first few with their reasons, and the rest behind
// the box's Show Details... button. A search that lost nothing says nothing.
#pragma once

#include "core/String.h"
#include "engine/SearchLoss.h"

#include <vector>

class CSearchLosses {
public:
    // Named in the message itself; the rest are in its details.
    static constexpr int SHOWN = 5;
    // Named at all, so that a drive that lost everything costs no more than this; the rest are
    // counted.
    static constexpr int NAMED = 1000;

    void Add(const CSearchLoss& loss);
    int GetCount() const { return m_nCount; }

    // The message's text, and its details (empty when the text names every loss).
    void GetMessage(CString& strText, CString& strDetails) const;
    // Shows the message with the exclamation mark and its own help; nothing when nothing was
    // lost.
    void Report() const;

private:
    std::vector<CString> m_arrTexts; // the first NAMED losses' lines
    int m_nCount = 0;
};
