// The About box: the program's icon, name and version, and OK.
#pragma once

#include "afx/Dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;
};
