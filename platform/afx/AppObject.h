// The one application object, kept apart from CWinApp's code: the framework's other classes
// ask for it (AfxGetApp) and reach the application's services through its virtual functions,
// so that a program with a document and no application object (the command-line companion)
// links none of the window system.
#pragma once

class CWinApp;

void AfxSetAppObject(CWinApp* pApp);
