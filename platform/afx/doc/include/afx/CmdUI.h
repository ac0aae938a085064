// The state of one user-interface item that sends a command (a menu item, a toolbar button,
// a status-bar pane), handed to the command's enabling handler. The menu, toolbar and status
// bar derive their own kinds that apply Enable, SetCheck and SetText to their item.
#pragma once

#include "core/Types.h"

class CCmdTarget;
class CWnd;

class CCmdUI {
public:
    CCmdUI();
    virtual ~CCmdUI();

    // Overrides call this one: it records that a handler decided the state.
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 unchecked, 1 checked, 2 indeterminate
    virtual void SetText(LPCSTR lpszText);
    // Called by a handler that wants targets further along the route to decide.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Offers CN_UPDATE_COMMAND_UI for m_nID to the route that starts at pTarget. When no
    // enabling handler there called Enable and bDisableIfNoHndler is set, the item is enabled
    // exactly when some command handler for m_nID exists on the route. TRUE when the item's
    // state was decided.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID;
    UINT m_nIndex;    // the item's position in its menu or bar
    UINT m_nIndexMax; // the number of items there
    CWnd* m_pOther;   // the bar or window that owns the item, if any
    BOOL m_bEnableChanged;
    BOOL m_bContinueRouting;
};
