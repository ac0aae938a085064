// Something a search leaves out of its list without the user's asking, as the companion and the
// window name it: a directory the walk could not read, or a file it found whose twin is listed
// but which the list cannot hold, for it has gone or cannot be examined since.
#pragma once

#include "core/String.h"

struct CSearchLoss {
    enum EKind { unreadDirectory, lostFile };

    EKind m_eKind;
    // As the layers hand it over: a directory's DOS path without its closing backslash
    // ("C:\SECRET"), a file's with its directory in lower case ("c:\tmp\README.TXT").
    CString m_strPath;
    int m_nError; // the host's errno value: why
    // Where the host has it, for a directory ("/srv/data/secret"), or empty where not known.
    CString m_strHostPath;

    // One line that says what and why, the path in upper case as DOS shows it:
    // "C:\SECRET\: not read: Permission denied", "C:\TMP\README.TXT: not listed: gone since the
    // search found it".
    CString GetText() const;
    // As GetText, but with the host path where it is known, which tells the user where to look
    // better than an alias could: "/srv/data/secret: not read: Permission denied".
    CString GetHostText() const;
};
