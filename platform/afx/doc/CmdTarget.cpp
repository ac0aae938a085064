#include "afx/CmdTarget.h"

#include "afx/CmdUI.h"

#include <cassert>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP messageMap{nullptr, entries};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry([nID, nCode](const AFX_MSGMAP_ENTRY& entry) {
        return entry.nMessage == AFX_WM_COMMAND && entry.nCode == nCode && nID >= entry.nID &&
               nID <= entry.nLastID;
    });
    if (!pEntry)
        return FALSE;
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    switch (pEntry->nSig) {
    case AfxSig_vv:
        AfxLoadFxn<AfxSig_vv>(pEntry->pfn)(this);
        return TRUE;
    case AfxSig_vw:
        AfxLoadFxn<AfxSig_vw>(pEntry->pfn)(this, nID);
        return TRUE;
    case AfxSig_vCmdUI: {
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        assert(pCmdUI && "an enabling handler needs the CCmdUI in pExtra");
        pCmdUI->m_bContinueRouting = FALSE;
        AfxLoadFxn<AfxSig_vCmdUI>(pEntry->pfn)(this, pCmdUI);
        return !pCmdUI->m_bContinueRouting;
    }
    default:
        assert(false && "a command entry with a window message's signature");
        return FALSE;
    }
}
