#include "view/DeleteFileDlg.h"

#include "res/Resource.h"
#include "win/Dialog.h"
#include "win/WindowDisplay.h"

#include <string>

namespace {

// Dialog units between the host path's last line and the buttons.
constexpr int BUTTON_GAP = 4;

void MoveDown(HWND hWnd, int nDown, int nTaller) {
    RECT rc;
    GetWindowRect(hWnd, &rc);
    MoveWindow(hWnd, rc.left, rc.top + nDown, rc.right - rc.left, rc.bottom - rc.top + nTaller,
               TRUE);
}

// Shows the hidden line nID, under hAbove when that is one shown, and gives it back.
HWND ShowLineUnder(HWND hDlg, UINT nID, HWND hAbove) {
    const HWND hLine = GetDlgItem(hDlg, nID);
    if (hAbove) {
        RECT rcAbove;
        GetWindowRect(hAbove, &rcAbove);
        RECT rcLine;
        GetWindowRect(hLine, &rcLine);
        MoveDown(hLine, rcAbove.bottom - rcLine.top, 0);
    }
    ShowWindow(hLine, SW_SHOW);
    return hLine;
}

// The lines shown grow downwards; the buttons keep their gap below the last, and the dialog
// grows by as much as they move.
void MakeRoomBelow(HWND hDlg, HWND hText) {
    RECT rcGap{0, 0, 0, BUTTON_GAP};
    MapDialogRect(hDlg, &rcGap);
    RECT rcText;
    GetWindowRect(hText, &rcText);
    RECT rcYes;
    GetWindowRect(GetDlgItem(hDlg, IDYES), &rcYes);
    const int nGrow = rcText.bottom + rcGap.bottom - rcYes.top;
    if (nGrow <= 0)
        return;
    for (const UINT nID : {UINT{IDYES}, UINT{IDNO}, UINT{IDC_YES_TO_ALL}, UINT{IDCANCEL}})
        MoveDown(GetDlgItem(hDlg, nID), nGrow, 0);
    MoveDown(hDlg, 0, nGrow);
}

} // namespace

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
    HWND hLast = nullptr;
    if (HostPathDiffers(m_strFileName, m_strHostPath)) {
        SetDlgItemText(m_hWnd, IDC_DELETE_HOST, m_strHostPath);
        hLast = ShowLineUnder(m_hWnd, IDC_DELETE_HOST, hLast);
    }
    if (m_bCopyPasses)
        hLast = ShowLineUnder(m_hWnd, IDC_DELETE_COPY_PASSES, hLast);
    if (hLast)
        MakeRoomBelow(m_hWnd, hLast);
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
