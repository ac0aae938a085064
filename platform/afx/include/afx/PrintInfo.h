// What the framework's print command knows of one print job: the Print dialog with its page
// limits and chosen range, and the page being printed.
#pragma once

#include "afx/PrintDialog.h"

#include <memory>

class CPrintInfo {
public:
    // The maximum page of a job whose page count is not known yet.
    static constexpr UINT PAGE_COUNT_UNKNOWN = 0xFFFF;

    // Pages 1 to PAGE_COUNT_UNKNOWN, the current page 1.
    CPrintInfo();

    void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    UINT GetFromPage() const { return m_pPD->GetFromPage(); }
    UINT GetToPage() const { return m_pPD->GetToPage(); }

    std::unique_ptr<CPrintDialog> m_pPD;
    // Cleared by OnPrepareDC when the job is to end before the page it prepares.
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
};
