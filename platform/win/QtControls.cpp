#include "QtControls.h"

#include "QtWindow.h"
#include "WindowHost.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>

#include <cmath>
#include <cstring>

namespace {

class CQtKeyForwarder : public QObject {
public:
    CQtKeyForwarder(HWND hWnd, QObject* pParent) : QObject(pParent), m_hWnd(hWnd) {}

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() != QEvent::KeyPress && pEvent->type() != QEvent::KeyRelease)
            return false;
        PostKeyMessage(m_hWnd, pEvent->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP,
                       static_cast<QKeyEvent*>(pEvent));
        return true;
    }

private:
    HWND m_hWnd;
};

// The resources name the original's fonts, which Linux does not have.
QString HostFamily(LPCSTR lpszFaceName) {
    static const char* const s_arrMapped[] = {"MS Sans Serif", "MS Shell Dlg", "Helv", "System"};
    for (LPCSTR lpszMapped : s_arrMapped) {
        if (!lpszFaceName || qstricmp(lpszFaceName, lpszMapped) == 0)
            return QStringLiteral("DejaVu Sans");
    }
    return QString::fromUtf8(lpszFaceName);
}

} // namespace

void ForwardKeys(QWidget* pWidget, HWND hWnd) {
    pWidget->installEventFilter(new CQtKeyForwarder(hWnd, pWidget));
}

void EmbedControlWidget(HWND hWnd, QWidget* pWidget) {
    QWidget* pClient = HostClientWidget(hWnd);
    if (!pClient)
        return;
    auto* pLayout = new QHBoxLayout(pClient);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pWidget);
    if (pWidget->focusPolicy() == Qt::NoFocus)
        pClient->setFocusPolicy(Qt::NoFocus);
    else
        pClient->setFocusProxy(pWidget);
    ForwardKeys(pWidget, hWnd);
}

QFont DialogFont(LPCSTR lpszFaceName, WORD nPointSize) {
    QFont font(HostFamily(lpszFaceName));
    // Points at the original's 96 pixels per inch, so a template's layout does not depend on
    // the resolution the host reports.
    font.setPixelSize(static_cast<int>(std::lround(nPointSize * 96.0 / 72.0)));
    return font;
}

SIZE DialogBaseUnits(LPCSTR lpszFaceName, WORD nPointSize) {
    if (!HostHasGui())
        return SIZE{6, 13}; // the original's dialog font, so logic runs the same without Qt
    const QFontMetrics metrics(DialogFont(lpszFaceName, nPointSize));
    // The window system's average: the mean width of the 52 letters, rounded.
    const int nLetters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return SIZE{(nLetters / 26 + 1) / 2, metrics.height()};
}

SIZE MeasureDialogText(LPCSTR lpszFaceName, WORD nPointSize, LPCSTR lpszText, int nMaxWidth) {
    if (!HostHasGui()) {
        const SIZE base = DialogBaseUnits(lpszFaceName, nPointSize);
        const LONG nChars = static_cast<LONG>(std::strlen(lpszText));
        const LONG nLines = 1 + nChars * base.cx / nMaxWidth;
        return SIZE{std::min(nChars * base.cx, static_cast<LONG>(nMaxWidth)), nLines * base.cy};
    }
    const QFontMetrics metrics(DialogFont(lpszFaceName, nPointSize));
    const QRect rcText =
        metrics.boundingRect(QRect(0, 0, nMaxWidth, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft,
                             QString::fromUtf8(lpszText));
    return SIZE{rcText.width(), rcText.height()};
}

int CaptionWidth(LPCSTR lpszCaption) {
    if (!HostHasGui())
        return 0;
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The system menu, the close box and the frame's edges: about three title-bar heights.
    return metrics.horizontalAdvance(QString::fromUtf8(lpszCaption)) + 3 * 2 * metrics.height();
}
