/*
 * Takes text output and print-job calls and appends them to lists instead of drawing or printing.
 * Measurements are computed from the fixed character width and line height given at construction.
 * StartPage and EndPage switch the page state that DrawText stores with each text.
 */
#include "win/RecordingDevice.h"

CRecordingDevice::CRecordingDevice(int nCharWidth, int nLineHeight, RECT rcClip)
    : m_nCharWidth(nCharWidth), m_nLineHeight(nLineHeight), m_rcClip(rcClip) {}

void CRecordingDevice::GetTextMetrics(TEXTMETRIC* lpMetrics) const {
    // The ascent is four fifths of the line, rounded down, and the descent is the remainder, so
    // the two add up to the height: 16 gives 12 and 4.
    const LONG nAscent = m_nLineHeight * 4 / 5;
    *lpMetrics = TEXTMETRIC{m_nLineHeight, nAscent, m_nLineHeight - nAscent, 0, 0, m_nCharWidth,
                            m_nCharWidth,  400};
}

SIZE CRecordingDevice::GetTextExtent(LPCSTR, int nCount) const {
    return SIZE{nCount * m_nCharWidth, m_nLineHeight};
}

RECT CRecordingDevice::GetClipBox() const {
    return m_rcClip;
}

void CRecordingDevice::DrawText(int x, int y, LPCSTR lpszString, int nCount, COLORREF crText,
                                COLORREF crBack, BOOL bOpaque) {
    // A text drawn outside a page is stored with page 0; the first page counts as 1.
    m_arrTexts.push_back(CText{x, y, CString(lpszString, nCount), crText, crBack, bOpaque,
                               m_bInPage ? m_nPagesStarted : 0});
}

int CRecordingDevice::StartDoc(LPCSTR lpszDocName) {
    // A refused start leaves no step in the list.
    if (m_bFailStartDoc)
        return SP_ERROR;
    m_arrJobSteps.push_back(CString("StartDoc ") + lpszDocName);
    return 1;
}

int CRecordingDevice::StartPage() {
    m_arrJobSteps.push_back("StartPage");
    ++m_nPagesStarted;
    m_bInPage = TRUE;
    return 1;
}

int CRecordingDevice::EndPage() {
    m_arrJobSteps.push_back("EndPage");
    m_bInPage = FALSE;
    return 1;
}

int CRecordingDevice::EndDoc() {
    m_arrJobSteps.push_back("EndDoc");
    return 1;
}

int CRecordingDevice::AbortDoc() {
    m_arrJobSteps.push_back("AbortDoc");
    return 1;
}

int CRecordingDevice::GetDeviceCaps(int nIndex) const {
    switch (nIndex) {
    case HORZRES:
        return m_rcClip.right - m_rcClip.left;
    case VERTRES:
        return m_rcClip.bottom - m_rcClip.top;
    default:
        return 0;
    }
}
