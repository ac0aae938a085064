// Message boxes the framework shows for the program: under the application's title, owned by
// the main window. An OK box that names no icon gets the exclamation mark.
#pragma once

#include "afx/AfxRes.h"
#include "win/MessageBox.h"

// nIDHelp is the help id of F1 in the box (its context is HID_BASE_PROMPT + nIDHelp); 0 gives
// the program's general help. lpszDetails, when given, waits behind the box's Show Details...
// button (MessageBoxWithDetails).
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0,
                  LPCSTR lpszDetails = nullptr);
// The text is string nIDPrompt, which is also the help id unless nIDHelp gives another.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// The help id of the framework's message box open now; 0 while none is.
UINT AfxGetMessageBoxHelpId();
