/*
 * Keeps the drawing state of a device context (colours, background mode, origin) apart from the
 * device that draws. The colour and mode setters return the value they replace; TextOut reads that
 * state, turns logical coordinates into device ones and passes everything to the CGdiDevice.
 * Printing calls go through to the device, except that EndPage also consults the abort procedure
 * stored in the context. Apart from DeleteDC, the functions that take a handle need a non-null
 * one.
 */
#include "win/Gdi.h"

#include <cassert>
#include <utility>

struct HDC__ {
    CGdiDevice* m_pDevice;
    COLORREF m_crText;
    COLORREF m_crBack;
    int m_nBkMode;
    int m_nMapMode;
    POINT m_ptViewportOrg;
    // Null when the device is only borrowed; its owner must then keep it alive for as long as the
    // context.
    std::unique_ptr<CGdiDevice> m_pOwnedDevice = nullptr;
    ABORTPROC m_pfnAbortProc = nullptr;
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

// Base answers for a device that cannot print: the calls from here to AbortDoc fail with SP_ERROR.
int CGdiDevice::StartDoc(LPCSTR) {
    return SP_ERROR;
}

int CGdiDevice::StartPage() {
    return SP_ERROR;
}

int CGdiDevice::EndPage() {
    return SP_ERROR;
}

int CGdiDevice::EndDoc() {
    return SP_ERROR;
}

int CGdiDevice::AbortDoc() {
    return SP_ERROR;
}

int CGdiDevice::GetDeviceCaps(int) const {
    return 0;
}

HDC CreateDeviceContext(CGdiDevice* pDevice) {
    return new HDC__{
        pDevice,    pDevice->GetDefaultTextColor(), pDevice->GetDefaultBkColor(), OPAQUE, MM_TEXT,
        POINT{0, 0}};
}

HDC CreateOwningDeviceContext(std::unique_ptr<CGdiDevice> pDevice) {
    // The raw pointer is taken before the move empties pDevice; the device itself stays at the
    // same address.
    HDC hDC = CreateDeviceContext(pDevice.get());
    hDC->m_pOwnedDevice = std::move(pDevice);
    return hDC;
}

CGdiDevice* GetDeviceOf(HDC hDC) {
    return Checked(hDC)->m_pDevice;
}

// Frees an owned device along with the context and leaves a borrowed one alone. A null handle is
// allowed and gives FALSE.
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
    // TextOut and GetClipBox only shift by the origin and do no scaling, which is right for
    // MM_TEXT alone.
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
    // With the origin at (10, 20), text at (5, 5) reaches the device at (15, 25).
    pDC->m_pDevice->DrawText(x + pDC->m_ptViewportOrg.x, y + pDC->m_ptViewportOrg.y, lpszString,
                             nCount, pDC->m_crText, pDC->m_crBack, pDC->m_nBkMode == OPAQUE);
    return TRUE;
}

int GetDeviceCaps(HDC hDC, int nIndex) {
    return Checked(hDC)->m_pDevice->GetDeviceCaps(nIndex);
}

int StartDoc(HDC hDC, const DOCINFO* lpdi) {
    return Checked(hDC)->m_pDevice->StartDoc(lpdi->lpszDocName);
}

int StartPage(HDC hDC) {
    return Checked(hDC)->m_pDevice->StartPage();
}

// The page goes to the spooler here, which is when the abort procedure gets its turn.
int EndPage(HDC hDC) {
    HDC__* pDC = Checked(hDC);
    const int nResult = pDC->m_pDevice->EndPage();
    // The procedure gets 0 after a positive result and the device's own code otherwise. If it
    // returns zero, the caller sees SP_APPABORT in place of the device's result.
    if (pDC->m_pfnAbortProc && !pDC->m_pfnAbortProc(hDC, nResult > 0 ? 0 : nResult))
        return SP_APPABORT;
    return nResult;
}

int EndDoc(HDC hDC) {
    return Checked(hDC)->m_pDevice->EndDoc();
}

int AbortDoc(HDC hDC) {
    return Checked(hDC)->m_pDevice->AbortDoc();
}

int SetAbortProc(HDC hDC, ABORTPROC lpAbortProc) {
    Checked(hDC)->m_pfnAbortProc = lpAbortProc;
    return 1;
}
