// The Delete File dialog: one file's full path with Yes, No, Yes To All and Cancel. It ends
// with IDYES, IDNO, IDC_YES_TO_ALL or IDCANCEL (also for Escape and the close box).
#pragma once

#include "afx/Dialog.h"
#include "core/String.h"

class CDeleteFileDlg : public CDialog {
public:
    CDeleteFileDlg();
    ~CDeleteFileDlg() override;

    CString m_strFileName;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnYes();
    void OnYesToAll();
    void OnNo();
    DECLARE_MESSAGE_MAP()
};
