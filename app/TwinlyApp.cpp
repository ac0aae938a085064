#include "app/TwinlyApp.h"

#include "afx/SingleDocTemplate.h"
#include "app/AboutDlg.h"
#include "doc/TwinlyDoc.h"
#include "frame/MainFrame.h"
#include "res/Resource.h"
#include "view/TwinlyView.h"

BEGIN_MESSAGE_MAP(CTwinlyApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
ON_COMMAND(ID_HELP_INDEX, CWinApp::OnHelpIndex)
ON_COMMAND(ID_HELP_USING, CWinApp::OnHelpUsing)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
ON_COMMAND(ID_CONTEXT_HELP, CWinApp::OnContextHelp)
ON_COMMAND(ID_DEFAULT_HELP, CWinApp::OnHelpIndex)
END_MESSAGE_MAP()

CTwinlyApp::CTwinlyApp() = default;

CTwinlyApp::~CTwinlyApp() = default;

BOOL CTwinlyApp::InitInstance() {
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    LoadStdProfileSettings();
    // Must come before OnFileNew, which needs a registered template to create the document, frame
    // and view from.
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CTwinlyDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CTwinlyView)));
    // The command line is not looked at: the program always starts with an empty document.
    OnFileNew();
    return TRUE;
}

void CTwinlyApp::OnAppAbout() {
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
