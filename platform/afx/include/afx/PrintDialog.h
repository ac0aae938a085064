// The framework's Print and Print Setup dialogs over the system's (win/PrintDialog.h).
#pragma once

#include "core/String.h"
#include "win/PrintDialog.h"

class CWnd;

class CPrintDialog {
public:
    // The framework's print command asks for all pages, no selection, no Print to File box
    // and copies left to the printer.
    static constexpr DWORD FRAMEWORK_FLAGS =
        PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION | PD_HIDEPRINTTOFILE;

    // bPrintSetupOnly: the Print Setup dialog, else the Print dialog.
    explicit CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags = FRAMEWORK_FLAGS,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog();
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    // IDOK or IDCANCEL; after IDOK with PD_RETURNDC the dialog holds the printer's context.
    int DoModal();
    // The printer's context; the caller takes it over.
    HDC GetPrinterDC();
    // TRUE when the user chose From-To rather than all pages.
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    UINT GetFromPage() const;
    UINT GetToPage() const;
    CString GetDeviceName() const { return m_pd.strDeviceName; }
    CString GetPortName() const { return m_pd.strPortName; }

    PRINTDLG m_pd;

private:
    CWnd* m_pParentWnd;
};
