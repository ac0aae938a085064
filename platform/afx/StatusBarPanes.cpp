/*
 * Shows status panes as Qt labels in a horizontal layout. Build replaces the labels, and
 * SetTextShown only queues a text in m_arrPending; a single-shot timer, or a direct call to
 * ShowPendingTexts, moves the queued texts into the labels. The two arrays share their indices, so
 * they are rebuilt together.
 */
#include "StatusBarPanes.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int PANE_MARGIN = 3; // pixels around each pane's text
constexpr int REFRESH_MS = 40;

} // namespace

// The layout, the timer and the labels are children of pBar, which deletes them; the destructor
// therefore has nothing to free.
CStatusBarPanes::CStatusBarPanes(QWidget* pBar)
    : m_pBar(pBar), m_pLayout(new QHBoxLayout(pBar)), m_pRefresh(new QTimer(pBar)) {
    m_pLayout->setContentsMargins(2, 2, 2, 1);
    m_pLayout->setSpacing(3);
    m_pRefresh->setSingleShot(true);
    m_pRefresh->setInterval(REFRESH_MS);
    QObject::connect(m_pRefresh, &QTimer::timeout, pBar, [this] { ShowPendingTexts(); });
}

CStatusBarPanes::~CStatusBarPanes() = default;

QFont CStatusBarPanes::StatusFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    return font;
}

void CStatusBarPanes::Build(const std::vector<CPaneLook>& arrPanes) {
    for (QLabel* pLabel : m_arrLabels)
        delete pLabel;
    m_arrLabels.clear();
    // No value means nothing to write, whereas an empty string means the label must be cleared.
    // Old entries are dropped so that no text of the former row reaches a new label.
    m_arrPending.assign(arrPanes.size(), std::nullopt);
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    // The fallback width of 640 gives a stretching pane at least 160 pixels when there is no
    // screen to ask.
    const int nScreenWidth = pScreen ? pScreen->geometry().width() : 640;
    for (const CPaneLook& look : arrPanes) {
        auto* pLabel = new QLabel(m_pBar);
        pLabel->setFont(StatusFont());
        // Plain text keeps markup characters in a message from being interpreted.
        pLabel->setTextFormat(Qt::PlainText);
        pLabel->setFrameStyle(look.m_bBorder ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
        pLabel->setMargin(PANE_MARGIN - 2);
        pLabel->setIndent(PANE_MARGIN);
        if (look.m_bStretch) {
            pLabel->setMinimumWidth(nScreenWidth / 4);
            // Ignoring the size hint stops a long message from widening the bar; the pane takes
            // whatever space is left over.
            pLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        } else {
            // Measured from the text even if it starts hidden, so enabling an indicator later does
            // not shift its neighbours.
            pLabel->setFixedWidth(TextWidth(look.m_strText));
        }
        m_pLayout->addWidget(pLabel, look.m_bStretch ? 1 : 0);
        m_arrLabels.push_back(pLabel);
        SetTextShown(static_cast<int>(m_arrLabels.size()) - 1, look.m_strText, look.m_bShowText);
    }
}

void CStatusBarPanes::SetTextShown(int nIndex, const CString& strText, bool bShown) {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_arrLabels.size()))
        return;
    m_arrPending[static_cast<std::size_t>(nIndex)] =
        bShown ? QString::fromUtf8(static_cast<LPCSTR>(strText)) : QString();
    // A search writes the pane twice a directory, far faster than anyone reads; laying the
    // text out each time would cost more than the walk. The labels take the newest texts at
    // most every few hundredths of a second.
    if (!m_pRefresh->isActive())
        m_pRefresh->start();
}

void CStatusBarPanes::ShowPendingTexts() {
    for (std::size_t i = 0; i < m_arrLabels.size(); ++i) {
        if (!m_arrPending[i])
            continue;
        m_arrLabels[i]->setText(*m_arrPending[i]);
        // Screen readers hear the pane's current text, also for an empty indicator.
        m_arrLabels[i]->setAccessibleName(*m_arrPending[i]);
        m_arrPending[i].reset();
    }
}

int CStatusBarPanes::Height() const {
    return QFontMetrics(StatusFont()).height() + 2 * PANE_MARGIN + 4;
}

int CStatusBarPanes::TextWidth(const CString& strText) const {
    return QFontMetrics(StatusFont())
               .horizontalAdvance(QString::fromUtf8(static_cast<LPCSTR>(strText))) +
           2 * PANE_MARGIN + 4;
}
