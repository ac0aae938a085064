// What a CDosWalk holds. Internal to platform/dos.
#pragma once

#include "LaterDirectories.h"
#include "ListingCache.h"
#include "ReadAhead.h"
#include "StatusReaders.h"
#include "dos/DosWalk.h"

#include <string>

struct CDosWalk::CParts {
    // Declared in the order they may be made, and ended in the reverse: the status readers
    // hand over what is on its way before the readers ahead are joined.
    CDosWait m_wait;
    CDosWalk::CUnreadHandler m_fnUnread;
    CListingCache m_cache;
    CLaterDirectories m_later;
    CReadAhead m_readAhead{m_wait};
    CStatusReaders m_statusReaders{m_readAhead};

    void ReportUnread(const std::string& strKey, const std::string& strHostPath, int nError) const {
        if (m_fnUnread)
            m_fnUnread(strKey.c_str(), strHostPath.c_str(), nError);
    }
};
