#include "afx/ResourceLoad.h"

#include "win/ResourceModule.h"

BOOL AfxLoadString(UINT nID, CString& rString) {
    LPCSTR lpszText = FindStringResource(nID);
    rString = lpszText;
    return lpszText != nullptr;
}
