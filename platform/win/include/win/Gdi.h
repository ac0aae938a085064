// Device contexts: text output with colours, a background mode, a mapping mode and a
// viewport origin over a drawing device. A device is a window (through Qt), a printer (through
// Qt) or a recording device that keeps every call for tests. Coordinates are 32-bit.
//
// A printer's context also runs print jobs: StartDoc, then StartPage and EndPage around each
// page, then EndDoc, or AbortDoc to throw the job away. While a page is sent, the context
// calls its abort procedure, which may let the program's messages through; when it answers
// FALSE, EndPage fails with SP_APPABORT and the caller aborts the job.
//
// A new device context starts as on the original platform: opaque background, window text
// colour on window background, the device's default font, MM_TEXT with the origin at 0, 0.
#pragma once

#include "win/WinTypes.h"

#include <memory>

using COLORREF = DWORD;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF rgb) {
    return static_cast<BYTE>(rgb & 0xFF);
}
constexpr BYTE GetGValue(COLORREF rgb) {
    return static_cast<BYTE>((rgb >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF rgb) {
    return static_cast<BYTE>((rgb >> 16) & 0xFF);
}

struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
};
using LPTEXTMETRIC = TEXTMETRIC*;

enum : int { MM_TEXT = 1 };
enum : int { TRANSPARENT = 1, OPAQUE = 2 };

// What a device context draws on. Positions and the clip box are in device units.
class CGdiDevice {
public:
    virtual ~CGdiDevice();

    virtual void GetTextMetrics(TEXTMETRIC* lpMetrics) const = 0;
    virtual SIZE GetTextExtent(LPCSTR lpszString, int nCount) const = 0;
    // The area drawing can reach; drawing outside it has no effect.
    virtual RECT GetClipBox() const = 0;
    // The text's cell starts at x, y (its top left corner). An opaque text fills its cells
    // with crBack first.
    virtual void DrawText(int x, int y, LPCSTR lpszString, int nCount, COLORREF crText,
                          COLORREF crBack, BOOL bOpaque) = 0;
    // The colours a new device context starts with.
    virtual COLORREF GetDefaultTextColor() const;
    virtual COLORREF GetDefaultBkColor() const;

    // A print job's steps, for devices that print; each answers a value above 0 on success
    // and SP_ERROR on failure, which is all a device that does not print answers.
    virtual int StartDoc(LPCSTR lpszDocName);
    virtual int StartPage();
    virtual int EndPage();
    virtual int EndDoc();
    virtual int AbortDoc();
    // What GetDeviceCaps answers for a device of this kind; 0 for what it does not know.
    virtual int GetDeviceCaps(int nIndex) const;
};

struct HDC__;
using HDC = HDC__*;

// The device must outlive the device context.
HDC CreateDeviceContext(CGdiDevice* pDevice);
// A context that owns its device and deletes it with itself.
HDC CreateOwningDeviceContext(std::unique_ptr<CGdiDevice> pDevice);
BOOL DeleteDC(HDC hDC);
CGdiDevice* GetDeviceOf(HDC hDC);

COLORREF SetTextColor(HDC hDC, COLORREF crColor); // each returns the previous value
COLORREF GetTextColor(HDC hDC);
COLORREF SetBkColor(HDC hDC, COLORREF crColor);
COLORREF GetBkColor(HDC hDC);
int SetBkMode(HDC hDC, int nBkMode);
int GetBkMode(HDC hDC);
int SetMapMode(HDC hDC, int nMapMode);
int GetMapMode(HDC hDC);
// Logical point 0, 0 appears at the device point the origin gives.
BOOL SetViewportOrgEx(HDC hDC, int x, int y, POINT* lpPoint);
BOOL GetViewportOrgEx(HDC hDC, POINT* lpPoint);

BOOL GetTextMetrics(HDC hDC, TEXTMETRIC* lpMetrics);
BOOL GetTextExtentPoint(HDC hDC, LPCSTR lpszString, int nCount, SIZE* lpSize);
// The clip box in logical coordinates.
int GetClipBox(HDC hDC, RECT* lpRect);
BOOL TextOut(HDC hDC, int x, int y, LPCSTR lpszString, int nCount);

enum : int { NULLREGION = 1, SIMPLEREGION = 2 };

enum : int {
    HORZRES = 8, // the printable area, in device units
    VERTRES = 10,
    LOGPIXELSX = 88, // device units per inch
    LOGPIXELSY = 90,
};
int GetDeviceCaps(HDC hDC, int nIndex);

enum : int { SP_ERROR = -1, SP_APPABORT = -2, SP_USERABORT = -3 };

struct DOCINFO {
    LPCSTR lpszDocName;
};
// nCode is 0, or an SP_ code when the job has run into an error. FALSE ends the job.
using ABORTPROC = BOOL (*)(HDC hDC, int nCode);

int StartDoc(HDC hDC, const DOCINFO* lpdi);
int StartPage(HDC hDC);
int EndPage(HDC hDC);
int EndDoc(HDC hDC);
int AbortDoc(HDC hDC);
int SetAbortProc(HDC hDC, ABORTPROC lpAbortProc);
