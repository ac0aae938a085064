// The Delete File dialog: one file's full path with Yes, No, Yes To All and Cancel. It ends
// with IDYES, IDNO, IDC_YES_TO_ALL or IDCANCEL (also for Escape and the close box). Where the
// DOS path does not say which host file it is, the host path shows on a line of its own; where
// the drive cannot tell the file from a copy of it, a line under it says so.
#pragma once

#include "afx/Dialog.h"
#include "core/String.h"

class CDeleteFileDlg : public CDialog {
public:
    CDeleteFileDlg();
    ~CDeleteFileDlg() override;

    CString m_strFileName;
    // The file's host path, or empty when it is not known.
    CString m_strHostPath;
    // TRUE where a copy of the file with its size and times would pass for it on its drive.
    BOOL m_bCopyPasses = FALSE;

    // TRUE when strHostPath says more than strDosPath: they differ by more than the case of
    // letters, the kind of separators and the drive letter.
    static BOOL HostPathDiffers(const CString& strDosPath, const CString& strHostPath);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnYes();
    void OnYesToAll();
    void OnNo();
    DECLARE_MESSAGE_MAP()
};
