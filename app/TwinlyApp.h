// The application object: it starts the program with one empty document in the main window
// and owns the About box command.
#pragma once

#include "afx/WinApp.h"

class CTwinlyApp : public CWinApp {
public:
    CTwinlyApp();
    ~CTwinlyApp() override;

    BOOL InitInstance() override;

protected:
    void OnAppAbout();
    DECLARE_MESSAGE_MAP()
};
