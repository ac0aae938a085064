/*
 * Builds the Qt buttons of a toolbar and reports presses, releases and clicks to its CToolBar.
 * Build cuts one image per button from a recoloured strip and records the widgets in m_arrItems,
 * where a gap is a null entry. Indices there equal those of the id list, which lets ButtonAt and
 * SetEnabled speak in the caller's indices.
 */
#include "ToolBarButtons.h"

#include "afx/ToolBar.h"

#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPalette>
#include <QToolButton>

namespace {

constexpr int BUTTON_WIDTH = 24;
constexpr int BUTTON_HEIGHT = 22;
constexpr int IMAGE_WIDTH = 16;
constexpr int IMAGE_HEIGHT = 15;
constexpr int GAP_WIDTH = 8;

} // namespace

// Qt reports a release only over the button, or when the mouse leaves it; the message pane
// returns to the idle message at every release.
class CToolBarButtons::CReleaseFilter : public QObject {
public:
    explicit CReleaseFilter(CToolBar* pBar) : m_pBar(pBar) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() != QEvent::MouseButtonRelease)
            return false;
        // Only an enabled button and the left mouse button count, matching the presses that Qt
        // reports.
        const auto* pButton = qobject_cast<QToolButton*>(pWatched);
        if (pButton && pButton->isEnabled() &&
            static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton)
            m_pBar->OnButtonReleased();
        // Returning false lets the button process the release too. The filter runs first, so the
        // bar hears of the release before the click.
        return false;
    }

private:
    CToolBar* m_pBar;
};

CToolBarButtons::CToolBarButtons(CToolBar* pBar, QWidget* pBarWidget)
    : m_pBar(pBar), m_pBarWidget(pBarWidget), m_pLayout(new QHBoxLayout(pBarWidget)),
      m_pReleaseFilter(std::make_unique<CReleaseFilter>(pBar)) {
    m_pLayout->setContentsMargins(4, 3, 4, 3);
    m_pLayout->setSpacing(0);
}

// Defined here, where CReleaseFilter is complete, because the unique_ptr must be able to delete
// it.
CToolBarButtons::~CToolBarButtons() = default;

QPixmap CToolBarButtons::RemapStripColours(const QPixmap& strip, const QWidget* pWidget) {
    const QPalette& palette = pWidget->palette();
    const struct {
        QRgb m_rgbFrom;
        QColor m_colorTo;
    } arrMap[] = {
        {qRgb(0, 0, 0), palette.color(QPalette::ButtonText)},
        {qRgb(128, 128, 128), palette.color(QPalette::Dark)},
        {qRgb(192, 192, 192), palette.color(QPalette::Button)},
        {qRgb(255, 255, 255), palette.color(QPalette::Light)},
    };
    // A 32-bit format makes setPixel take a colour; in an indexed image it would expect a palette
    // index.
    QImage image = strip.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Forces full alpha for the comparison, so a pixel matches by colour alone.
            const QRgb rgb = image.pixel(x, y) | 0xFF000000u;
            for (const auto& entry : arrMap) {
                // The pixel's original colour is compared and the first match ends the search, so
                // a replaced colour is not mapped again. Black turned white by a dark palette does
                // not go on to become Light. Colours outside the table stay as they are.
                if (rgb == entry.m_rgbFrom) {
                    image.setPixel(x, y, entry.m_colorTo.rgb());
                    break;
                }
            }
        }
    }
    return QPixmap::fromImage(image);
}

// arrTexts needs an entry for each id, gaps included, as both are read with the same index.
// Palette colours are taken now, so a later palette change shows only after another Build.
void CToolBarButtons::Build(const std::vector<UINT>& arrIDs,
                            const std::vector<CButtonText>& arrTexts, const QPixmap& strip) {
    for (QWidget* pItem : m_arrItems)
        delete pItem;
    m_arrItems.clear();
    // Deleting the widgets took their layout items along; what remains are the spacings and the
    // final stretch, which takeAt hands over for deletion.
    while (m_pLayout->count() > 0)
        delete m_pLayout->takeAt(0);
    const QPixmap images = RemapStripColours(strip, m_pBarWidget);
    int nImage = 0;
    for (std::size_t i = 0; i < arrIDs.size(); ++i) {
        const UINT nID = arrIDs[i];
        if (nID == 0) {
            m_pLayout->addSpacing(GAP_WIDTH);
            m_arrItems.push_back(nullptr);
            continue;
        }
        auto* pButton = new QToolButton(m_pBarWidget);
        pButton->setFixedSize(BUTTON_WIDTH, BUTTON_HEIGHT);
        pButton->setIconSize(QSize(IMAGE_WIDTH, IMAGE_HEIGHT));
        // nImage advances only for buttons, since the strip has no picture for a gap. With ids 5,
        // 0, 7 the last button has index 2 but takes image 1, at x = 16.
        pButton->setIcon(images.copy(nImage++ * IMAGE_WIDTH, 0, IMAGE_WIDTH, IMAGE_HEIGHT));
        pButton->setAutoRaise(false);
        pButton->setFocusPolicy(Qt::NoFocus);
        pButton->setAccessibleName(QString::fromUtf8(static_cast<LPCSTR>(arrTexts[i].m_strName)));
        pButton->setAccessibleDescription(
            QString::fromUtf8(static_cast<LPCSTR>(arrTexts[i].m_strPrompt)));
        pButton->setToolTip(QString::fromUtf8(static_cast<LPCSTR>(arrTexts[i].m_strName)));
        CToolBar* pBar = m_pBar;
        QObject::connect(pButton, &QToolButton::pressed, pButton,
                         [pBar, nID] { pBar->OnButtonPressed(nID); });
        pButton->installEventFilter(m_pReleaseFilter.get());
        QObject::connect(pButton, &QToolButton::clicked, pButton,
                         [pBar, nID] { pBar->OnButtonClicked(nID); });
        m_pLayout->addWidget(pButton);
        m_arrItems.push_back(pButton);
    }
    // Takes up the spare width, so the buttons stay together at the left.
    m_pLayout->addStretch(1);
}

int CToolBarButtons::ButtonAt(POINT pt) const {
    const QPoint ptBar(static_cast<int>(pt.x), static_cast<int>(pt.y));
    for (std::size_t i = 0; i < m_arrItems.size(); ++i) {
        // Geometry is relative to the bar widget, so pt must be in its coordinates.
        if (m_arrItems[i] && m_arrItems[i]->geometry().contains(ptBar))
            return static_cast<int>(i);
    }
    return -1;
}

void CToolBarButtons::SetEnabled(int nIndex, bool bEnabled) {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_arrItems.size()))
        return;
    if (QWidget* pItem = m_arrItems[static_cast<std::size_t>(nIndex)])
        pItem->setEnabled(bEnabled);
}
