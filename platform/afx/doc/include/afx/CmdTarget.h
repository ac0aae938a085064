// The base of every class that can receive commands: documents, windows, the application.
//
// A command (an id from a menu item, a toolbar button, a key or a control) is offered to a
// target with OnCmdMsg, which looks it up in the target's message map chain. Targets that
// pass commands on override OnCmdMsg: the frame offers a command to the active view, the view
// to itself and then its document, the document to itself and then its template, and the
// frame finally to itself and the application; the first handler found runs and ends the
// route. A command that nobody handles is dropped.
#pragma once

#include "afx/MessageMap.h"
#include "core/Object.h"

class CCmdTarget;

// Filled in instead of running the handler when OnCmdMsg is asked only whether one exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // nCode CN_COMMAND runs the command handler of nID; CN_UPDATE_COMMAND_UI runs its enabling
    // handler with pExtra the CCmdUI*; other codes run a control notification's handler. With
    // pHandlerInfo nothing runs: it receives the target that has a handler. TRUE when a
    // handler was found (an enabling handler that asked to continue routing answers FALSE).
    // Overrides that route further must pass every argument on unchanged.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The hourglass cursor for a long operation; the calls nest.
    void BeginWaitCursor();
    void EndWaitCursor();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The first entry of the map chain for which bMatch(entry) holds, or nullptr.
    template <class TMatch> const AFX_MSGMAP_ENTRY* FindMessageEntry(TMatch bMatch) const {
        for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap;
             pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
            for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->nSig != AfxSig_end;
                 ++pEntry) {
                if (bMatch(*pEntry))
                    return pEntry;
            }
        }
        return nullptr;
    }
};

// The hourglass cursor for as long as the object lives.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
