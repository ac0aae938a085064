// The framework's print command: the Print dialog, the printing status dialog and the page
// loop, working through the view's four printing operations.
//
// OnFilePrint runs the whole job synchronously. While a page goes to the spooler, the
// printer's context calls the abort procedure below, which dispatches the program's pending
// messages, so the windows repaint and the status dialog's Cancel works; the main window is
// disabled meanwhile, so no other command can start. Cancel makes the abort procedure answer
// FALSE, which aborts the job and ends the loop after the page in hand. Code that runs in
// those nested messages must not count on the view's state staying put across a page.
#include "afx/View.h"

#include "afx/AfxRes.h"
#include "afx/Dc.h"
#include "afx/Dialog.h"
#include "afx/Document.h"
#include "afx/MessageBox.h"
#include "afx/PrintInfo.h"
#include "afx/ResourceLoad.h"
#include "afx/WinApp.h"
#include "win/MessageQueue.h"

#include <algorithm>
#include <utility>

namespace {

// A job's name is at most this long.
constexpr int MAX_JOB_NAME = 31;

// The modeless dialog that shows the job and offers Cancel.
class CPrintingDialog : public CDialog {
public:
    explicit CPrintingDialog(CWnd* pParent) : CDialog(AFX_IDD_PRINTDLG, pParent) {}
    ~CPrintingDialog() override {
        if (m_hWnd)
            DestroyWindow();
    }

    void ShowJob(const CString& strDocument, const CPrintDialog& printDialog) {
        const CWinApp* pApp = AfxGetApp();
        if (pApp)
            ::SetWindowText(m_hWnd, pApp->m_strAppName);
        CString strPort;
        AfxFormatString1(strPort, AFX_IDS_PRINTONPORT, printDialog.GetPortName());
        ::SetDlgItemText(m_hWnd, AFX_IDC_PRINT_DOCNAME, strDocument);
        ::SetDlgItemText(m_hWnd, AFX_IDC_PRINT_PRINTERNAME, printDialog.GetDeviceName());
        ::SetDlgItemText(m_hWnd, AFX_IDC_PRINT_PORTNAME, strPort);
        ::ShowWindow(m_hWnd, SW_SHOW);
        ::UpdateWindow(m_hWnd);
    }

    void ShowPage(UINT nPage) {
        if (!m_hWnd)
            return;
        CString strFormat;
        AfxLoadString(AFX_IDS_PRINTPAGENUM, strFormat);
        CString strPage;
        strPage.Format(strFormat, nPage);
        ::SetDlgItemText(m_hWnd, AFX_IDC_PRINT_PAGENUM, strPage);
    }

    BOOL m_bUserAbort = FALSE;

protected:
    void OnCancel() override { m_bUserAbort = TRUE; }
};

// The status dialog of the job in progress, for the abort procedure.
CPrintingDialog* g_pPrintingDlg = nullptr;

BOOL PrintAbortProc(HDC, int) {
    MSG msg;
    while (g_pPrintingDlg && !g_pPrintingDlg->m_bUserAbort &&
           ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The program is to end: the job goes, and the loop that waits for WM_QUIT gets it.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return FALSE;
        }
        if (!g_pPrintingDlg->m_hWnd || !::IsDialogMessage(g_pPrintingDlg->m_hWnd, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    return g_pPrintingDlg && !g_pPrintingDlg->m_bUserAbort;
}

} // namespace

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*) {
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    PRINTDLG& pd = pInfo->m_pPD->m_pd;
    pd.nFromPage = pInfo->GetMinPage();
    pd.nToPage = pInfo->GetMaxPage();
    pd.Flags |= PD_RETURNDC;
    CWinApp* pApp = AfxGetApp();
    if (!pApp || pApp->DoPrintDialog(pInfo->m_pPD.get()) != IDOK)
        return FALSE;
    return pd.hDC != nullptr;
}

void CView::OnFilePrint() {
    CPrintInfo printInfo;
    if (!OnPreparePrinting(&printInfo))
        return;

    CDC dcPrint;
    dcPrint.Attach(printInfo.m_pPD->GetPrinterDC());
    dcPrint.m_bPrinting = TRUE;
    OnBeginPrinting(&dcPrint, &printInfo);

    CPrintingDialog dlgPrintStatus(this);
    const CString strTitle = m_pDocument ? m_pDocument->GetTitle() : CString();
    if (dlgPrintStatus.Create())
        dlgPrintStatus.ShowJob(strTitle, *printInfo.m_pPD);
    CPrintingDialog* pOuterDlg = std::exchange(g_pPrintingDlg, &dlgPrintStatus);
    dcPrint.SetAbortProc(PrintAbortProc);

    if (dcPrint.StartDoc(strTitle.Left(MAX_JOB_NAME)) <= 0) {
        g_pPrintingDlg = pOuterDlg;
        dlgPrintStatus.DestroyWindow();
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return;
    }

    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd)
        ::EnableWindow(pMainWnd->m_hWnd, FALSE);
    const UINT nMinPage = printInfo.GetMinPage();
    const UINT nMaxPage = printInfo.GetMaxPage();
    const UINT nStartPage = std::clamp(printInfo.GetFromPage(), nMinPage, nMaxPage);
    const UINT nEndPage = std::clamp(printInfo.GetToPage(), nMinPage, nMaxPage);
    BOOL bError = FALSE;
    for (printInfo.m_nCurPage = nStartPage; printInfo.m_nCurPage <= nEndPage;
         ++printInfo.m_nCurPage) {
        OnPrepareDC(&dcPrint, &printInfo);
        if (!printInfo.m_bContinuePrinting)
            break;
        dlgPrintStatus.ShowPage(printInfo.m_nCurPage);
        if (dcPrint.StartPage() <= 0) {
            bError = TRUE;
            break;
        }
        OnPrint(&dcPrint, &printInfo);
        if (dcPrint.EndPage() <= 0) {
            bError = TRUE;
            break;
        }
    }
    // A job that failed or was cancelled is thrown away rather than left half sent.
    if (bError)
        dcPrint.AbortDoc();
    else
        dcPrint.EndDoc();
    if (pMainWnd)
        ::EnableWindow(pMainWnd->m_hWnd, TRUE);
    OnEndPrinting(&dcPrint, &printInfo);
    g_pPrintingDlg = pOuterDlg;
    dlgPrintStatus.DestroyWindow();
}
