// A drawing device that draws nothing and keeps every text drawn, with where and in which
// colours, and the metrics of a font of fixed-width cells: what drawing code is tested on.
// It also acts as a printer that keeps the steps of its print jobs.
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
        int m_nPage; // the page of the job it was drawn on, counted from 1; 0 outside a page
    };

    // Every character is nCharWidth wide; lines are nLineHeight high.
    CRecordingDevice(int nCharWidth, int nLineHeight, RECT rcClip);

    const std::vector<CText>& GetTexts() const { return m_arrTexts; }
    // The job steps in order: "StartDoc <name>", "StartPage", "EndPage", "EndDoc", "AbortDoc".
    const std::vector<CString>& GetJobSteps() const { return m_arrJobSteps; }
    // A job that cannot start: StartDoc fails.
    void FailStartDoc() { m_bFailStartDoc = TRUE; }

    void GetTextMetrics(TEXTMETRIC* lpMetrics) const override;
    SIZE GetTextExtent(LPCSTR lpszString, int nCount) const override;
    RECT GetClipBox() const override;
    void DrawText(int x, int y, LPCSTR lpszString, int nCount, COLORREF crText, COLORREF crBack,
                  BOOL bOpaque) override;

    int StartDoc(LPCSTR lpszDocName) override;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;
    int AbortDoc() override;
    int GetDeviceCaps(int nIndex) const override;

private:
    int m_nCharWidth;
    int m_nLineHeight;
    RECT m_rcClip;
    std::vector<CText> m_arrTexts;
    std::vector<CString> m_arrJobSteps;
    BOOL m_bFailStartDoc = FALSE;
    int m_nPagesStarted = 0;
    BOOL m_bInPage = FALSE;
};
