#include "win/StatusWindow.h"

#include "WindowHost.h"
#include "win/Window.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

constexpr int PANE_MARGIN = 3; // pixels around each pane's text
constexpr int REFRESH_MS = 40;

QFont StatusFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    return font;
}

int TextWidth(LPCSTR lpszText) {
    return QFontMetrics(StatusFont()).horizontalAdvance(QString::fromUtf8(lpszText)) +
           2 * PANE_MARGIN + 4;
}

// The labels of one status window's client area. They sit in a row that is never narrower
// than the panes need: in a narrow window the stretching pane keeps its width and ends where
// the next pane begins, and the panes that do not fit are cut at the window's right edge.
class CStatusPanes : public QObject {
public:
    explicit CStatusPanes(QWidget* pBar)
        : m_pBar(pBar), m_pRow(new QWidget(pBar)), m_pLayout(new QHBoxLayout(m_pRow)),
          m_pRefresh(new QTimer(pBar)) {
        m_pLayout->setContentsMargins(2, 2, 2, 1);
        m_pLayout->setSpacing(3);
        m_pRefresh->setSingleShot(true);
        m_pRefresh->setInterval(REFRESH_MS);
        QObject::connect(m_pRefresh, &QTimer::timeout, pBar, [this] { ShowPendingTexts(); });
        pBar->installEventFilter(this);
    }

    void Build(const STATUSPANE* pPanes, int nPanes) {
        for (QLabel* pLabel : m_arrLabels)
            delete pLabel;
        m_arrLabels.clear();
        m_arrPending.assign(static_cast<std::size_t>(nPanes), std::nullopt);
        const QScreen* pScreen = QGuiApplication::primaryScreen();
        const int nScreenWidth = pScreen ? pScreen->geometry().width() : 640;
        for (int i = 0; i < nPanes; ++i) {
            const STATUSPANE& pane = pPanes[i];
            auto* pLabel = new QLabel(m_pRow);
            pLabel->setFont(StatusFont());
            pLabel->setTextFormat(Qt::PlainText);
            pLabel->setFrameStyle(pane.bBorder ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
            pLabel->setMargin(PANE_MARGIN - 2);
            pLabel->setIndent(PANE_MARGIN);
            if (pane.bStretch) {
                pLabel->setMinimumWidth(nScreenWidth / 4);
                pLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            } else {
                pLabel->setFixedWidth(TextWidth(pane.lpszText));
            }
            m_pLayout->addWidget(pLabel, pane.bStretch ? 1 : 0);
            m_arrLabels.push_back(pLabel);
            SetText(i, pane.bShowText ? pane.lpszText : nullptr);
        }
        PlaceRow();
    }

    void SetText(int nIndex, LPCSTR lpszText) {
        if (nIndex < 0 || nIndex >= static_cast<int>(m_arrLabels.size()))
            return;
        m_arrPending[static_cast<std::size_t>(nIndex)] =
            lpszText ? QString::fromUtf8(lpszText) : QString();
        // Laying the text out at each write of a search would cost more than the walk.
        if (!m_pRefresh->isActive())
            m_pRefresh->start();
    }

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Resize)
            PlaceRow();
        return false;
    }

private:
    void PlaceRow() {
        m_pRow->setGeometry(0, 0, std::max(m_pBar->width(), m_pLayout->minimumSize().width()),
                            m_pBar->height());
    }

    void ShowPendingTexts() {
        for (std::size_t i = 0; i < m_arrLabels.size(); ++i) {
            if (!m_arrPending[i])
                continue;
            m_arrLabels[i]->setText(*m_arrPending[i]);
            // Screen readers hear the pane's current text, also for an empty indicator.
            m_arrLabels[i]->setAccessibleName(*m_arrPending[i]);
            m_arrPending[i].reset();
        }
    }

    QWidget* m_pBar;
    QWidget* m_pRow;
    QHBoxLayout* m_pLayout;
    QTimer* m_pRefresh;
    std::vector<QLabel*> m_arrLabels;
    std::vector<std::optional<QString>> m_arrPending;
};

// The panes of the status windows on a screen; the widgets go with their window.
std::unordered_map<HWND, std::unique_ptr<CStatusPanes>>& StatusPanes() {
    static std::unordered_map<HWND, std::unique_ptr<CStatusPanes>> panes;
    return panes;
}

CStatusPanes* FindPanes(HWND hWnd) {
    auto it = StatusPanes().find(hWnd);
    return it == StatusPanes().end() ? nullptr : it->second.get();
}

LRESULT StatusWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (QWidget* pClient = HostClientWidget(hWnd))
            StatusPanes()[hWnd] = std::make_unique<CStatusPanes>(pClient);
        return 0;
    case WM_DESTROY:
        StatusPanes().erase(hWnd);
        return 0;
    case SB_SETPANES:
        if (CStatusPanes* pPanes = FindPanes(hWnd))
            pPanes->Build(reinterpret_cast<const STATUSPANE*>(lParam), static_cast<int>(wParam));
        return TRUE;
    case SB_SETPANETEXT:
        if (CStatusPanes* pPanes = FindPanes(hWnd))
            pPanes->SetText(static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case SB_GETBARHEIGHT:
        return FindPanes(hWnd) ? QFontMetrics(StatusFont()).height() + 2 * PANE_MARGIN + 4 : 0;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterStatusWindowClass() {
    static const WNDCLASS s_status{0, StatusWndProc, "STATUSBAR"};
    RegisterClass(&s_status);
}
