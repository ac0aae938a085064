/*
 * Asks whether one file is to be deleted. The caller sets the two path members before DoModal,
 * OnInitDialog copies them into the controls, and each button handler ends the dialog with its own
 * ID, which DoModal then returns.
 */
#include "view/DeleteFileDlg.h"

#include "res/Resource.h"
#include "win/Dialog.h"
#include "win/WindowDisplay.h"

#include <string>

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
    if (HostPathDiffers(m_strFileName, m_strHostPath)) {
        SetDlgItemText(m_hWnd, IDC_DELETE_HOST, m_strHostPath);
        ShowWindow(GetDlgItem(m_hWnd, IDC_DELETE_HOST), SW_SHOW);
    }
    return TRUE;
}

// For "C:\Docs\A.txt" and "/docs/a.txt" the drive is skipped and both sides become "/docs/a.txt",
// so the result is FALSE. An unknown, empty host path also gives FALSE, which keeps its line from
// being shown.
BOOL CDeleteFileDlg::HostPathDiffers(const CString& strDosPath, const CString& strHostPath) {
    if (strHostPath.IsEmpty())
        return FALSE;
    // "c:\dir\file" against "/dir/file": ASCII letters in one case, one kind of separator.
    const auto Comparable = [](LPCSTR psz) {
        std::string str(psz);
        for (char& ch : str)
            ch = ch == '\\' ? '/' : ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        return str;
    };
    LPCSTR pszDos = strDosPath;
    // The length is tested first, so that index 1 is read only when it exists.
    if (strDosPath.GetLength() >= 2 && strDosPath[1] == ':')
        pszDos += 2;
    return Comparable(pszDos) != Comparable(strHostPath) ? TRUE : FALSE;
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
