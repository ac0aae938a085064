#include "view/DeleteFileDlg.h"

#include "res/Resource.h"

BEGIN_MESSAGE_MAP(CDeleteFileDlg, CDialog)
ON_BN_CLICKED(IDYES, OnYes)
ON_BN_CLICKED(IDC_YES_TO_ALL, OnYesToAll)
ON_BN_CLICKED(IDNO, OnNo)
END_MESSAGE_MAP()

CDeleteFileDlg::CDeleteFileDlg() : CDialog(IDD_DELETE_FILE) {}

CDeleteFileDlg::~CDeleteFileDlg() = default;

BOOL CDeleteFileDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(m_hWnd, IDC_DELETE_NAME, m_strFileName);
    return TRUE;
}

void CDeleteFileDlg::OnCancel() {
    CDialog::OnCancel();
}

void CDeleteFileDlg::OnYes() {
    EndDialog(IDYES);
}

void CDeleteFileDlg::OnYesToAll() {
    EndDialog(IDC_YES_TO_ALL);
}

void CDeleteFileDlg::OnNo() {
    EndDialog(IDNO);
}
