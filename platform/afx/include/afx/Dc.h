// The framework's device context object. Output goes to m_hDC; queries of colours, mapping
// and text extents go to m_hAttribDC, which is the same context except where a print
// preview would split them.
#pragma once

#include "afx/Geometry.h"
#include "core/Object.h"
#include "core/String.h"
#include "win/Gdi.h"
#include "win/WindowDisplay.h"

class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC();
    // Deletes the contexts it holds, as a device context object the framework created does.
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Takes ownership of hDC as both the output and the attribute context.
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL IsPrinting() const { return m_bPrinting; }

    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const;
    int SetBkMode(int nBkMode);
    int SetMapMode(int nMapMode);
    int GetMapMode() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint GetViewportOrg() const;

    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const;
    CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const;
    int GetClipBox(LPRECT lpRect) const;
    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str);
    // Device points to logical points: the inverse of the viewport origin's shift.
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;

    // A printer's context: its capabilities and the steps of a print job (win/Gdi.h).
    int GetDeviceCaps(int nIndex) const;
    int StartDoc(LPCSTR lpszDocName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    int SetAbortProc(ABORTPROC lpfn);

    HDC m_hDC;
    HDC m_hAttribDC;
    BOOL m_bPrinting;
};

class CWnd;

// The device context of a window's paint message: its clip box is the area to repaint.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};

// A device context on a window's client area outside painting.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

private:
    HWND m_hWnd;
};
