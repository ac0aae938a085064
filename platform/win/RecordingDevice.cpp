#include "win/RecordingDevice.h"

CRecordingDevice::CRecordingDevice(int nCharWidth, int nLineHeight, RECT rcClip)
    : m_nCharWidth(nCharWidth), m_nLineHeight(nLineHeight), m_rcClip(rcClip) {}

void CRecordingDevice::GetTextMetrics(TEXTMETRIC* lpMetrics) const {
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
    m_arrTexts.push_back(CText{x, y, CString(lpszString, nCount), crText, crBack, bOpaque});
}
