/*
 * Wraps the system's print dialog: m_pd carries the settings into DoModal and the user's choices
 * out, among them a printer device context that GetPrinterDC hands on.
 */
#include "afx/PrintDialog.h"

#include "afx/Dialog.h"
#include "afx/PrintInfo.h"
#include "afx/WinApp.h"
#include "afx/Wnd.h"
#include "win/Dialog.h"

#include <utility>

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : m_pParentWnd(pParentWnd) {
    m_pd.Flags =
        dwFlags | PD_SHOWHELP | PD_ENABLEPRINTHOOK | (bPrintSetupOnly ? DWORD{PD_PRINTSETUP} : 0);
    // The hook captures nothing and cannot see this object, so the help id travels in lCustData;
    // on HELPMSG, lParam points to the PRINTDLG.
    m_pd.lCustData = bPrintSetupOnly ? AFX_IDD_PRINTSETUP : AFX_IDD_PRINT;
    m_pd.lpfnHook = [](HWND, UINT message, WPARAM, LPARAM lParam) -> UINT {
        if (message != HELPMSG)
            return 0;
        AfxDialogHelp(static_cast<UINT>(reinterpret_cast<const PRINTDLG*>(lParam)->lCustData));
        return 1;
    };
}

CPrintDialog::~CPrintDialog() {
    // Still set only if nobody took it through GetPrinterDC.
    if (m_pd.hDC)
        ::DeleteDC(m_pd.hDC);
}

int CPrintDialog::DoModal() {
    const CWnd* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_pd.hwndOwner = pOwner ? pOwner->m_hWnd : nullptr;
    return ::PrintDlg(&m_pd) ? IDOK : IDCANCEL;
}

// Ownership passes to the caller, who must delete the context; a second call returns null.
HDC CPrintDialog::GetPrinterDC() {
    return std::exchange(m_pd.hDC, nullptr);
}

UINT CPrintDialog::GetFromPage() const {
    return PrintRange() ? m_pd.nFromPage : m_pd.nMinPage;
}

UINT CPrintDialog::GetToPage() const {
    return PrintRange() ? m_pd.nToPage : m_pd.nMaxPage;
}

CPrintInfo::CPrintInfo() : m_pPD(std::make_unique<CPrintDialog>(FALSE)) {
    SetMinPage(1);
    SetMaxPage(PAGE_COUNT_UNKNOWN);
}
