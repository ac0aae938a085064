#include "QtPainterDevice.h"

#include <QColor>
#include <QPainter>
#include <QString>

namespace {

QColor ToQColor(COLORREF cr) {
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

// Host names are bytes; most are UTF-8, and the rest still show as something.
QString ToQString(LPCSTR lpszString, int nCount) {
    return QString::fromUtf8(lpszString, nCount);
}

} // namespace

CQtPainterDevice::CQtPainterDevice(QPainter* pPainter, const QFont& font, RECT rcClip)
    : m_pPainter(nullptr), m_font(font), m_metrics(font, pPainter->device()), m_rcClip(rcClip) {
    SetPainter(pPainter);
}

CQtPainterDevice::CQtPainterDevice(QPaintDevice* pDevice, const QFont& font, RECT rcClip)
    : m_pPainter(nullptr), m_font(font), m_metrics(font, pDevice), m_rcClip(rcClip) {}

void CQtPainterDevice::SetPainter(QPainter* pPainter) {
    m_pPainter = pPainter;
    if (m_pPainter)
        m_pPainter->setFont(m_font);
}

QFont CQtPainterDevice::SystemFont() {
    // Like the original system font, a bold face whose digits are about as wide as its
    // average character, so texts laid out in average widths keep to their columns.
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

void CQtPainterDevice::GetTextMetrics(TEXTMETRIC* lpMetrics) const {
    // Qt's height is ascent plus descent, as the window system's tmHeight is; the leading
    // between lines is external, and none of it is inside the cell.
    *lpMetrics = TEXTMETRIC{m_metrics.height(),   m_metrics.ascent(),
                            m_metrics.descent(),  0,
                            m_metrics.leading(),  m_metrics.averageCharWidth(),
                            m_metrics.maxWidth(), m_font.weight() >= QFont::Bold ? 700 : 400};
}

SIZE CQtPainterDevice::GetTextExtent(LPCSTR lpszString, int nCount) const {
    return SIZE{m_metrics.horizontalAdvance(ToQString(lpszString, nCount)), m_metrics.height()};
}

RECT CQtPainterDevice::GetClipBox() const {
    return m_rcClip;
}

void CQtPainterDevice::DrawText(int x, int y, LPCSTR lpszString, int nCount, COLORREF crText,
                                COLORREF crBack, BOOL bOpaque) {
    if (!m_pPainter)
        return;
    const QString strText = ToQString(lpszString, nCount);
    if (bOpaque) {
        m_pPainter->fillRect(x, y, m_metrics.horizontalAdvance(strText), m_metrics.height(),
                             ToQColor(crBack));
    }
    m_pPainter->setPen(ToQColor(crText));
    m_pPainter->drawText(x, y + m_metrics.ascent(), strText);
}
