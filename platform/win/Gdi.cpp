#include "win/Gdi.h"

#include <cassert>

struct HDC__ {
    CGdiDevice* m_pDevice;
    COLORREF m_crText;
    COLORREF m_crBack;
    int m_nBkMode;
    int m_nMapMode;
    POINT m_ptViewportOrg;
};

namespace {

HDC__* Checked(HDC hDC) {
    assert(hDC && "a device context is nullptr");
    return hDC;
}

template <class TYPE> TYPE Exchange(TYPE& rValue, TYPE newValue) {
    const TYPE oldValue = rValue;
    rValue = newValue;
    return oldValue;
}

} // namespace

CGdiDevice::~CGdiDevice() = default;

COLORREF CGdiDevice::GetDefaultTextColor() const {
    return RGB(0, 0, 0);
}

COLORREF CGdiDevice::GetDefaultBkColor() const {
    return RGB(255, 255, 255);
}

HDC CreateDeviceContext(CGdiDevice* pDevice) {
    return new HDC__{
        pDevice,    pDevice->GetDefaultTextColor(), pDevice->GetDefaultBkColor(), OPAQUE, MM_TEXT,
        POINT{0, 0}};
}

BOOL DeleteDC(HDC hDC) {
    delete hDC;
    return hDC != nullptr;
}

COLORREF SetTextColor(HDC hDC, COLORREF crColor) {
    return Exchange(Checked(hDC)->m_crText, crColor);
}

COLORREF GetTextColor(HDC hDC) {
    return Checked(hDC)->m_crText;
}

COLORREF SetBkColor(HDC hDC, COLORREF crColor) {
    return Exchange(Checked(hDC)->m_crBack, crColor);
}

COLORREF GetBkColor(HDC hDC) {
    return Checked(hDC)->m_crBack;
}

int SetBkMode(HDC hDC, int nBkMode) {
    return Exchange(Checked(hDC)->m_nBkMode, nBkMode);
}

int GetBkMode(HDC hDC) {
    return Checked(hDC)->m_nBkMode;
}

int SetMapMode(HDC hDC, int nMapMode) {
    assert(nMapMode == MM_TEXT && "only MM_TEXT is supported");
    return Exchange(Checked(hDC)->m_nMapMode, nMapMode);
}

int GetMapMode(HDC hDC) {
    return Checked(hDC)->m_nMapMode;
}

BOOL SetViewportOrgEx(HDC hDC, int x, int y, POINT* lpPoint) {
    const POINT ptOld = Exchange(Checked(hDC)->m_ptViewportOrg, POINT{x, y});
    if (lpPoint)
        *lpPoint = ptOld;
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hDC, POINT* lpPoint) {
    *lpPoint = Checked(hDC)->m_ptViewportOrg;
    return TRUE;
}

BOOL GetTextMetrics(HDC hDC, TEXTMETRIC* lpMetrics) {
    Checked(hDC)->m_pDevice->GetTextMetrics(lpMetrics);
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hDC, LPCSTR lpszString, int nCount, SIZE* lpSize) {
    *lpSize = Checked(hDC)->m_pDevice->GetTextExtent(lpszString, nCount);
    return TRUE;
}

int GetClipBox(HDC hDC, RECT* lpRect) {
    const HDC__* pDC = Checked(hDC);
    const RECT rcDevice = pDC->m_pDevice->GetClipBox();
    const POINT ptOrg = pDC->m_ptViewportOrg;
    *lpRect = RECT{rcDevice.left - ptOrg.x, rcDevice.top - ptOrg.y, rcDevice.right - ptOrg.x,
                   rcDevice.bottom - ptOrg.y};
    return rcDevice.right > rcDevice.left && rcDevice.bottom > rcDevice.top ? SIMPLEREGION
                                                                            : NULLREGION;
}

BOOL TextOut(HDC hDC, int x, int y, LPCSTR lpszString, int nCount) {
    HDC__* pDC = Checked(hDC);
    pDC->m_pDevice->DrawText(x + pDC->m_ptViewportOrg.x, y + pDC->m_ptViewportOrg.y, lpszString,
                             nCount, pDC->m_crText, pDC->m_crBack, pDC->m_nBkMode == OPAQUE);
    return TRUE;
}
