#include "app/TwinlyApp.h"

#include "afx/DocTemplate.h"
#include "doc/TwinlyDoc.h"
#include "frame/MainFrame.h"
#include "res/Resource.h"
#include "view/TwinlyView.h"

BEGIN_MESSAGE_MAP(CTwinlyApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
END_MESSAGE_MAP()

CTwinlyApp::CTwinlyApp() = default;

CTwinlyApp::~CTwinlyApp() = default;

BOOL CTwinlyApp::InitInstance() {
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    LoadStdProfileSettings();
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CTwinlyDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CTwinlyView)));
    // The command line is not looked at: the program always starts with an empty document.
    OnFileNew();
    return TRUE;
}

void CTwinlyApp::OnAppAbout() {}
