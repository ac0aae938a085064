// What a document asks of the program it runs in: the wait cursor while it reads or writes, a
// name to save under, the one message of a failed save or open, and the recent-file list. The
// window part's application object is that host and installs itself when it is made. Without
// a host (the command-line companion) a document saves only under a name it is given, says a
// failed save or open on standard error and shows no cursor.
#pragma once

#include "core/String.h"

class CDocTemplate;

class CDocumentHost {
public:
    // The wait cursor on (nCode 1) and off again (-1); the calls nest.
    virtual void DoWaitCursor(int nCode) = 0;
    // The Save As dialog, starting from strName and leaving the chosen full path there; FALSE
    // for Cancel.
    virtual BOOL DoPromptSaveName(CString& strName, CDocTemplate* pTemplate) = 0;
    // A failed save or open; nIDHelp is the message's help id (CSaveLoadMessage).
    virtual void ReportSaveLoadMessage(LPCSTR lpszText, UINT nIDHelp) = 0;
    // Puts the path first in the recent-file list, moving an equal entry up.
    virtual void AddToRecentFileList(LPCSTR lpszPathName) = 0;

protected:
    ~CDocumentHost() = default;
};

// nullptr: no host.
void AfxSetDocumentHost(CDocumentHost* pHost);
CDocumentHost* AfxGetDocumentHost();
