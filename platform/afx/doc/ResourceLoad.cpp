#include "afx/ResourceLoad.h"

#include "core/StringResource.h"

BOOL AfxLoadString(UINT nID, CString& rString) {
    LPCSTR lpszText = FindStringResource(nID);
    rString = lpszText;
    return lpszText != nullptr;
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1) {
    CString strFormat;
    AfxLoadString(nIDS, strFormat);
    const int nAt = strFormat.Find("%1");
    rString = nAt < 0 ? strFormat : strFormat.Left(nAt) + lpsz1 + strFormat.Mid(nAt + 2);
}
