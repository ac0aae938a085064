#include "win/ToolbarWindow.h"

#include "QtImage.h"
#include "ScreenEvent.h"
#include "WindowHost.h"
#include "win/Window.h"

#include <QImage>
#include <QMouseEvent>
#include <QPalette>
#include <QToolButton>

#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr int BUTTON_WIDTH = 24;
constexpr int BUTTON_HEIGHT = 22;
constexpr int IMAGE_WIDTH = 16;
constexpr int IMAGE_HEIGHT = 15;
constexpr int GAP_WIDTH = 8;
constexpr int BAR_MARGIN_X = 4;
constexpr int BAR_MARGIN_Y = 3;

// The parent finds the button's id in the low word of wParam, the code in the high word and the
// toolbar's handle in lParam.
void Notify(HWND hWnd, UINT nID, WORD nCode) {
    SendFromScreenEvent(GetParent(hWnd), WM_COMMAND, MAKEWPARAM(static_cast<int>(nID), nCode),
                        reinterpret_cast<LPARAM>(hWnd));
}

// Qt reports a release only over the button, or when the mouse leaves it; the parent hears of
// every release of an enabled button.
class CReleaseFilter : public QObject {
public:
    explicit CReleaseFilter(HWND hWnd) : m_hWnd(hWnd) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* pButton = qobject_cast<QToolButton*>(pWatched);
        if (pButton && pButton->isEnabled() &&
            static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton)
            Notify(m_hWnd, pButton->property("idCommand").toUInt(), TBN_RELEASED);
        // The button still handles the event itself. The filter runs before it, so for a click
        // with the mouse the parent hears TBN_PRESSED, TBN_RELEASED and then TBN_CLICKED.
        return false;
    }

private:
    HWND m_hWnd;
};

// Replaces four fixed colours of the strip with the matching palette colours of the widget, so the
// images follow the desktop's colour scheme. Pixels of other colours stay as they are.
QPixmap RemapStripColours(const QPixmap& strip, const QWidget* pWidget) {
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
    // With a 32-bit format setPixel takes a colour; in an indexed image it would take an index
    // into the colour table.
    QImage image = strip.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // qRgb gives opaque values, so the alpha is set to full before comparing.
            const QRgb rgb = image.pixel(x, y) | 0xFF000000u;
            for (const auto& entry : arrMap) {
                if (rgb == entry.m_rgbFrom) {
                    image.setPixel(x, y, entry.m_colorTo.rgb());
                    break;
                }
            }
        }
    }
    return QPixmap::fromImage(image);
}

// The buttons of one toolbar window's client area. Each keeps its place, whatever the bar's
// width: a bar narrower than its buttons cuts them at its edge.
class CToolButtons {
public:
    CToolButtons(HWND hWnd, QWidget* pBar) : m_hWnd(hWnd), m_pBar(pBar), m_releaseFilter(hWnd) {}

    void Build(const TOOLBUTTON* pButtons, int nButtons, UINT nIDBitmap) {
        for (QWidget* pItem : m_arrItems)
            delete pItem;
        m_arrItems.clear();
        const QPixmap images = RemapStripColours(LoadImagePixmap(IMAGE_BITMAP, nIDBitmap), m_pBar);
        int nImage = 0;
        int x = BAR_MARGIN_X;
        for (int i = 0; i < nButtons; ++i) {
            const TOOLBUTTON& button = pButtons[i];
            const UINT nID = button.idCommand;
            if (nID == 0) {
                x += GAP_WIDTH;
                m_arrItems.push_back(nullptr);
                continue;
            }
            auto* pButton = new QToolButton(m_pBar);
            pButton->setGeometry(x, BAR_MARGIN_Y, BUTTON_WIDTH, BUTTON_HEIGHT);
            x += BUTTON_WIDTH;
            pButton->setIconSize(QSize(IMAGE_WIDTH, IMAGE_HEIGHT));
            pButton->setIcon(images.copy(nImage++ * IMAGE_WIDTH, 0, IMAGE_WIDTH, IMAGE_HEIGHT));
            pButton->setAutoRaise(false);
            pButton->setFocusPolicy(Qt::NoFocus);
            pButton->setProperty("idCommand", nID);
            pButton->setAccessibleName(QString::fromUtf8(button.lpszName));
            pButton->setAccessibleDescription(QString::fromUtf8(button.lpszPrompt));
            pButton->setToolTip(QString::fromUtf8(button.lpszName));
            const HWND hWnd = m_hWnd;
            QObject::connect(pButton, &QToolButton::pressed, pButton,
                             [hWnd, nID] { Notify(hWnd, nID, TBN_PRESSED); });
            pButton->installEventFilter(&m_releaseFilter);
            QObject::connect(pButton, &QToolButton::clicked, pButton,
                             [hWnd, nID] { Notify(hWnd, nID, TBN_CLICKED); });
            pButton->show();
            m_arrItems.push_back(pButton);
        }
    }

    // Gives the position in the button array, counting gaps, or -1 over a gap, a margin or the
    // space after the last button. A disabled button is found too.
    int ButtonAt(QPoint pt) const {
        for (std::size_t i = 0; i < m_arrItems.size(); ++i) {
            if (m_arrItems[i] && m_arrItems[i]->geometry().contains(pt))
                return static_cast<int>(i);
        }
        return -1;
    }

    // An index that is out of range or belongs to a gap is ignored.
    void SetEnabled(int nIndex, bool bEnabled) {
        if (nIndex < 0 || nIndex >= static_cast<int>(m_arrItems.size()))
            return;
        if (QWidget* pItem = m_arrItems[static_cast<std::size_t>(nIndex)])
            pItem->setEnabled(bEnabled);
    }

private:
    HWND m_hWnd;
    QWidget* m_pBar;
    CReleaseFilter m_releaseFilter;
    std::vector<QWidget*> m_arrItems;
};

struct CToolbarState {
    UINT m_nIDBitmap = 0;
    std::unique_ptr<CToolButtons> m_pButtons; // while the window is on a screen
};

std::unordered_map<HWND, CToolbarState>& Toolbars() {
    static std::unordered_map<HWND, CToolbarState> toolbars;
    return toolbars;
}

LRESULT ToolbarWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        CToolbarState& state = Toolbars()[hWnd];
        // CreateWindow has the host make the widget before it sends WM_CREATE, so with a GUI the
        // client area is already there.
        if (QWidget* pClient = HostClientWidget(hWnd))
            state.m_pButtons = std::make_unique<CToolButtons>(hWnd, pClient);
        return 0;
    }
    case WM_DESTROY:
        // The state goes first; DestroyWindow has the host delete the widgets after this message
        // returns.
        Toolbars().erase(hWnd);
        return 0;
    case TB_SETBITMAP: {
        const auto nID = static_cast<UINT>(wParam);
        // Without a screen no image is made; the resource's presence is all there is to check.
        const bool bLoads = HostHasGui() ? !LoadImagePixmap(IMAGE_BITMAP, nID).isNull()
                                         : FindImageResource(IMAGE_BITMAP, nID) != nullptr;
        // If the image is not found, the previous id stays in force and the caller gets 0.
        if (bLoads)
            Toolbars()[hWnd].m_nIDBitmap = nID;
        return bLoads;
    }
    case TB_SETBUTTONS: {
        const CToolbarState& state = Toolbars()[hWnd];
        if (state.m_pButtons)
            state.m_pButtons->Build(reinterpret_cast<const TOOLBUTTON*>(lParam),
                                    static_cast<int>(wParam), state.m_nIDBitmap);
        return TRUE;
    }
    case TB_ENABLEBUTTON:
        if (const auto& pButtons = Toolbars()[hWnd].m_pButtons)
            pButtons->SetEnabled(static_cast<int>(wParam), lParam != FALSE);
        return TRUE;
    case TB_GETBARHEIGHT:
        // 22 + 2 * 3 = 28 pixels, the same with or without widgets.
        return BUTTON_HEIGHT + 2 * BAR_MARGIN_Y;
    case TB_HITTEST: {
        const auto& pButtons = Toolbars()[hWnd].m_pButtons;
        const auto* pPoint = reinterpret_cast<const POINT*>(lParam);
        return pButtons && pPoint ? pButtons->ButtonAt(QPoint(static_cast<int>(pPoint->x),
                                                              static_cast<int>(pPoint->y)))
                                  : -1;
    }
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

} // namespace

// Has to run before the first toolbar is made, since CreateWindow returns nullptr for an unknown
// class.
void RegisterToolbarWindowClass() {
    static const WNDCLASS s_toolbar{0, ToolbarWndProc, "TOOLBAR"};
    RegisterClass(&s_toolbar);
}
