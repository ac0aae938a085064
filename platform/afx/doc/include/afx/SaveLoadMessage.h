// The one table from a failed save or open to what the user reads: the cause of the file or
// archive exception picks a message, "%1" in it becomes the file's path, and a cause the
// table does not know gives the failed step's own default message.
#pragma once

#include "core/Exception.h"
#include "core/String.h"

struct CSaveLoadMessage {
    UINT m_nIDP;    // the string's id
    UINT m_nIDHelp; // the message box's help id: the string's, but for a save's format failure
    CString m_strText;
};

// pException nullptr (a failure that is no file or archive exception, such as lack of memory)
// gives the default message.
CSaveLoadMessage AfxGetSaveLoadMessage(const CException* pException, BOOL bSaving,
                                       LPCSTR lpszPathName, UINT nIDPDefault);
