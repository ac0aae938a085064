// Private to platform/win: the drawing device over a Qt painter, for windows and printers.
#pragma once

#include "win/Gdi.h"

#include <QFont>
#include <QFontMetrics>

class QPainter;

class CQtPainterDevice : public CGdiDevice {
public:
    // The painter must stay active for the device's life. rcClip is the area to repaint, in
    // the painter's device units.
    CQtPainterDevice(QPainter* pPainter, const QFont& font, RECT rcClip);

    void GetTextMetrics(TEXTMETRIC* lpMetrics) const override;
    SIZE GetTextExtent(LPCSTR lpszString, int nCount) const override;
    RECT GetClipBox() const override;
    void DrawText(int x, int y, LPCSTR lpszString, int nCount, COLORREF crText, COLORREF crBack,
                  BOOL bOpaque) override;

    // The font a new device context shows text in on the screen.
    static QFont SystemFont();

protected:
    // Measures on pDevice and draws nothing until a painter is set.
    CQtPainterDevice(QPaintDevice* pDevice, const QFont& font, RECT rcClip);
    void SetPainter(QPainter* pPainter);

private:
    QPainter* m_pPainter;
    QFont m_font;
    QFontMetrics m_metrics;
    RECT m_rcClip;
};
