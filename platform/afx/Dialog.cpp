/*
 * Runs dialogs from resource templates and ties each dialog window to its CDialog object. DoModal
 * and Create leave the object in g_pDlgInit, AfxDlgProc attaches it when the first message
 * arrives, and from then on the object is found by the window's handle. OnInitDialog moves data to
 * the controls with UpdateData(FALSE), and OnOK fetches it back with UpdateData(TRUE) before the
 * dialog ends.
 */
#include "afx/Dialog.h"

#include "afx/MessageBox.h"
#include "afx/WinApp.h"
#include "win/ResourceModule.h"

#include <cassert>
#include <utility>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

// The object DoModal is running a dialog for, until the dialog's first message attaches it.
CDialog* g_pDlgInit = nullptr;

} // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

BOOL AfxDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!CWnd::FromHandlePermanent(hDlg) && g_pDlgInit) {
        g_pDlgInit->Attach(hDlg);
        // Cleared at once, so that a further dialog opened while this one is up is not given the
        // same object.
        g_pDlgInit = nullptr;
    }
    auto* pDlg = static_cast<CDialog*>(CWnd::FromHandlePermanent(hDlg));
    if (!pDlg)
        return FALSE;
    if (message == WM_INITDIALOG)
        return pDlg->OnInitDialog();
    // The object's message map and its defaults (DefDlgProc) answer everything.
    const LRESULT lResult = AfxWndProc(hDlg, message, wParam, lParam);
    // The answer to DM_GETDEFID is the return value itself and must get through unchanged; for the
    // rest, TRUE says that the message has been dealt with.
    return message == DM_GETDEFID ? static_cast<BOOL>(lResult) : TRUE;
}

// The base added to the id keeps the help topics of dialogs apart from those of message boxes,
// which count from HID_BASE_PROMPT.
void AfxDialogHelp(UINT nIDHelp) {
    if (CWinApp* pApp = AfxGetApp())
        pApp->WinHelp(HID_BASE_RESOURCE + nIDHelp);
}

void AfxDialogHelpHook(HWND hDlg) {
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    const CWnd* pWnd = CWnd::FromHandlePermanent(hDlg);
    if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        AfxDialogHelp(static_cast<const CDialog*>(pWnd)->m_nIDHelp);
    else if (const UINT nIDHelp = AfxGetMessageBoxHelpId())
        pApp->WinHelp(HID_BASE_PROMPT + nIDHelp);
    else
        pApp->WinHelp(0, HELP_INDEX);
}

// Data exchange runs again at each UpdateData, so a control that already has its window is left
// alone.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd)
        return;
    [[maybe_unused]] const BOOL bAttached =
        rControl.Attach(::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC));
    assert(bAttached && "DDX_Control names a control the template does not have");
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

int CDialog::DoModal() {
    const DLGTEMPLATE* pTemplate = FindDialogResource(m_nIDTemplate);
    if (!pTemplate)
        return -1;
    CDialog* pOuterInit = std::exchange(g_pDlgInit, this);
    const int nResult = DialogBoxIndirectParam(pTemplate, OwnerWindow(), AfxDlgProc, 0);
    // Put back also for the case that no window came about: this object would otherwise stay
    // behind and be attached to the next dialog.
    g_pDlgInit = pOuterInit;
    return nResult;
}

BOOL CDialog::Create() {
    const DLGTEMPLATE* pTemplate = FindDialogResource(m_nIDTemplate);
    if (!pTemplate)
        return FALSE;
    CDialog* pOuterInit = std::exchange(g_pDlgInit, this);
    const HWND hDlg = CreateDialogIndirectParam(pTemplate, OwnerWindow(), AfxDlgProc, 0);
    g_pDlgInit = pOuterInit;
    return hDlg != nullptr;
}

HWND CDialog::OwnerWindow() const {
    const CWnd* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    return pOwner ? pOwner->m_hWnd : nullptr;
}

// TRUE lets the dialog manager set the focus to the first control; an override that has set the
// focus itself returns FALSE.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::EndDialog(int nResult) {
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefDlgProc(m_hWnd, message, wParam, lParam);
}
