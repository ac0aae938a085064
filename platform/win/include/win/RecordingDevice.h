// A drawing device that draws nothing and keeps every text drawn, with where and in which
// colours, and the metrics of a font of fixed-width cells: what drawing code is tested on.
#pragma once

#include "core/String.h"
#include "win/Gdi.h"

#include <vector>

class CRecordingDevice : public CGdiDevice {
public:
    struct CText {
        int m_x;
        int m_y;
        CString m_strText;
        COLORREF m_crText;
        COLORREF m_crBack;
        BOOL m_bOpaque;
    };

    // Every character is nCharWidth wide; lines are nLineHeight high.
    CRecordingDevice(int nCharWidth, int nLineHeight, RECT rcClip);

    const std::vector<CText>& GetTexts() const { return m_arrTexts; }

    void GetTextMetrics(TEXTMETRIC* lpMetrics) const override;
    SIZE GetTextExtent(LPCSTR lpszString, int nCount) const override;
    RECT GetClipBox() const override;
    void DrawText(int x, int y, LPCSTR lpszString, int nCount, COLORREF crText, COLORREF crBack,
                  BOOL bOpaque) override;

private:
    int m_nCharWidth;
    int m_nLineHeight;
    RECT m_rcClip;
    std::vector<CText> m_arrTexts;
};
