/*
 * Wraps a device context in an object with two handles, one for output and one for asking about
 * attributes. Attach sets both to the same context; where they differ, the setters of colours,
 * modes and origin go to both, so that text is measured under the settings it is drawn with.
 * CPaintDC and CClientDC obtain their context in the constructor and give it back in the
 * destructor by the call that matches.
 */
#include "afx/Dc.h"

#include "afx/Wnd.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

int CDC::GetDeviceCaps(int nIndex) const {
    return ::GetDeviceCaps(m_hAttribDC, nIndex);
}

int CDC::StartDoc(LPCSTR lpszDocName) {
    const DOCINFO docInfo{lpszDocName};
    return ::StartDoc(m_hDC, &docInfo);
}

int CDC::StartPage() {
    return ::StartPage(m_hDC);
}

int CDC::EndPage() {
    return ::EndPage(m_hDC);
}

int CDC::EndDoc() {
    return ::EndDoc(m_hDC);
}

int CDC::AbortDoc() {
    return ::AbortDoc(m_hDC);
}

int CDC::SetAbortProc(ABORTPROC lpfn) {
    return ::SetAbortProc(m_hDC, lpfn);
}

CDC::CDC() : m_hDC(nullptr), m_hAttribDC(nullptr), m_bPrinting(FALSE) {}

// A context still attached here is deleted, so one that was only borrowed from a window must be
// detached first. When both handles are the same, the context is deleted once.
CDC::~CDC() {
    if (m_hAttribDC != m_hDC)
        ::DeleteDC(m_hAttribDC);
    ::DeleteDC(m_hDC);
}

// Refuses a null handle, and also a second context while one is held, as the first would be lost.
BOOL CDC::Attach(HDC hDC) {
    if (!hDC || m_hDC)
        return FALSE;
    m_hDC = hDC;
    m_hAttribDC = hDC;
    return TRUE;
}

HDC CDC::Detach() {
    HDC hDC = m_hDC;
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return hDC;
}

// The old colour returned is the output context's, also when the attribute context had another.
COLORREF CDC::SetTextColor(COLORREF crColor) {
    const COLORREF crOld = ::SetTextColor(m_hDC, crColor);
    if (m_hAttribDC != m_hDC)
        ::SetTextColor(m_hAttribDC, crColor);
    return crOld;
}

COLORREF CDC::GetTextColor() const {
    return ::GetTextColor(m_hAttribDC);
}

COLORREF CDC::SetBkColor(COLORREF crColor) {
    const COLORREF crOld = ::SetBkColor(m_hDC, crColor);
    if (m_hAttribDC != m_hDC)
        ::SetBkColor(m_hAttribDC, crColor);
    return crOld;
}

COLORREF CDC::GetBkColor() const {
    return ::GetBkColor(m_hAttribDC);
}

int CDC::SetBkMode(int nBkMode) {
    const int nOld = ::SetBkMode(m_hDC, nBkMode);
    if (m_hAttribDC != m_hDC)
        ::SetBkMode(m_hAttribDC, nBkMode);
    return nOld;
}

int CDC::SetMapMode(int nMapMode) {
    const int nOld = ::SetMapMode(m_hDC, nMapMode);
    if (m_hAttribDC != m_hDC)
        ::SetMapMode(m_hAttribDC, nMapMode);
    return nOld;
}

int CDC::GetMapMode() const {
    return ::GetMapMode(m_hAttribDC);
}

CPoint CDC::SetViewportOrg(int x, int y) {
    POINT ptOld{};
    ::SetViewportOrgEx(m_hDC, x, y, &ptOld);
    if (m_hAttribDC != m_hDC)
        ::SetViewportOrgEx(m_hAttribDC, x, y, nullptr);
    return CPoint(ptOld.x, ptOld.y);
}

CPoint CDC::GetViewportOrg() const {
    POINT pt{};
    ::GetViewportOrgEx(m_hDC, &pt);
    return CPoint(pt.x, pt.y);
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const {
    return ::GetTextMetrics(m_hAttribDC, lpMetrics);
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const {
    SIZE size{};
    ::GetTextExtentPoint(m_hAttribDC, lpszString, nCount, &size);
    return CSize(size.cx, size.cy);
}

CSize CDC::GetTextExtent(const CString& str) const {
    return GetTextExtent(str, str.GetLength());
}

int CDC::GetClipBox(LPRECT lpRect) const {
    return ::GetClipBox(m_hDC, lpRect);
}

BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) {
    return ::TextOut(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::TextOut(int x, int y, const CString& str) {
    return TextOut(x, y, str, str.GetLength());
}

// The conversion is a shift by the viewport origin: with the origin at (0, -100), the device point
// (5, 20) becomes (5, 120).
void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const {
    POINT ptOrg{};
    ::GetViewportOrgEx(m_hAttribDC, &ptOrg);
    for (int i = 0; i < nCount; ++i) {
        lpPoints[i].x -= ptOrg.x;
        lpPoints[i].y -= ptOrg.y;
    }
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps{}, m_hWnd(pWnd->GetSafeHwnd()) {
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
    // When BeginPaint gave no context, Attach refused it and there is nothing to end. Otherwise
    // the handle is detached first, as EndPaint releases it and the base destructor must not
    // delete it.
    if (m_hDC) {
        Detach();
        ::EndPaint(m_hWnd, &m_ps);
    }
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) {
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC() {
    // Detach hands over the handle and empties the object in one step, so the base destructor
    // finds nothing to delete.
    if (m_hDC)
        ::ReleaseDC(m_hWnd, Detach());
}
