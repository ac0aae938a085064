// The opening of a drive's root when the table is read. Internal to platform/dos.
//
// A network drive's server may not answer: the root of a served drive is opened on a thread of
// its own, which the table waits for a quarter of a second (CDosWait::NOTICED) and then leaves
// to finish, so that neither the table's first load nor a dialog that lists the drives waits
// for a server. The drive is then listed, with its label, and searched once its root has come.
#pragma once

#include "core/FileDescriptor.h"

#include <ctime>
#include <memory>
#include <string>

struct CRootOpened {
    CFileDescriptor m_fdRoot; // none when it could not be opened
    int m_nError = 0;         // why not
    std::time_t m_nModified = 0;
};

class CRootOpening {
public:
    CRootOpening(const std::string& strRoot, bool bServed);
    ~CRootOpening();
    CRootOpening(CRootOpening&&) noexcept;
    CRootOpening& operator=(CRootOpening&&) noexcept;

    // Takes what came of the opening once it has ended, without waiting; false while the
    // server keeps it (or when it was taken).
    bool Take(CRootOpened& opened);

private:
    struct CState;
    std::shared_ptr<CState> m_pState;
};
