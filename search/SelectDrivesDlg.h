// The Select Drives dialog: every drive the system knows, with its volume label, any number of
// them selected; OK gives the selection as a drive list, one lower-case letter and a newline
// per drive, in drive-letter order.
#pragma once

#include "afx/Dialog.h"
#include "afx/ListBox.h"
#include "core/String.h"

class CSelectDrivesDlg : public CDialog {
public:
    CSelectDrivesDlg();
    ~CSelectDrivesDlg() override;

    CListBox m_listDrives;
    CString m_strDrives;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
