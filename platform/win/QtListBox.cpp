/*
 * Shows a list box window through a QListWidget while the window's own code stays in charge of the
 * selection. Mouse buttons on the entries are kept from Qt, and left presses are posted to the
 * window as messages. CListBoxView carries changes the other way, from the window to the widget.
 * It looks the widget up once, when built; without one, its methods change nothing and return
 * fallback values.
 */
#include "QtListBox.h"

#include "QtControls.h"
#include "win/ListBox.h"
#include "win/MessageQueue.h"
#include "win/WindowDisplay.h"

#include <QListWidget>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Clicks on the entries reach the box as button messages; scrolling stays Qt's.
class CQtListMouseForwarder : public QObject {
public:
    CQtListMouseForwarder(HWND hWnd, QObject* pParent) : QObject(pParent), m_hWnd(hWnd) {}

protected:
    // Returning true stops the event before the list sees it. Releases and moves are swallowed
    // too, as Qt could otherwise act on a drag whose press it never got.
    bool eventFilter(QObject*, QEvent* pEvent) override {
        switch (pEvent->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* pMouse = static_cast<QMouseEvent*>(pEvent);
            if (pMouse->button() != Qt::LeftButton)
                return true;
            // Relative to the viewport, the same coordinates that ItemAt takes.
            const QPoint pt = pMouse->position().toPoint();
            const UINT message = pEvent->type() == QEvent::MouseButtonPress
                                     ? UINT{WM_LBUTTONDOWN}
                                     : UINT{WM_LBUTTONDBLCLK};
            // Posted and not sent, so the handler runs later from the message loop, outside Qt's
            // event handling, where it may open a modal loop.
            PostMessage(m_hWnd, message, MK_LBUTTON, MAKELPARAM(pt.x(), pt.y()));
            return true;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return true;
        default:
            return false;
        }
    }

private:
    HWND m_hWnd;
};

} // namespace

void CreateListBoxWidget(HWND hWnd, DWORD dwStyle) {
    auto* pList = new QListWidget;
    pList->setSelectionMode((dwStyle & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                        : QAbstractItemView::SingleSelection);
    pList->setVerticalScrollBarPolicy((dwStyle & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                             : Qt::ScrollBarAlwaysOff);
    pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // WS_BORDER is the window's own line around the list.
    pList->setFrameShape(QFrame::NoFrame);
    QPalette palette = pList->palette();
    // Fixed colours keep the list black on white under a dark desktop theme.
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    pList->setPalette(palette);
    // The viewport, not the list itself, receives the mouse events of a scroll area. The list owns
    // the filter as its parent.
    pList->viewport()->installEventFilter(new CQtListMouseForwarder(hWnd, pList));
    EmbedControlWidget(hWnd, pList);
}

CListBoxView::CListBoxView(HWND hWnd) : m_pList(ControlWidget<QListWidget>(hWnd)) {}

void CListBoxView::Insert(int nIndex, const std::string& strText) {
    if (!m_pList)
        return;
    auto* pItem = new QListWidgetItem(QString::fromUtf8(strText.c_str()));
    pItem->setData(Qt::AccessibleTextRole, pItem->text());
    m_pList->insertItem(nIndex, pItem);
}

void CListBoxView::Remove(int nIndex) {
    // takeItem hands the item over to the caller, who must delete it; a bad index gives nullptr,
    // which delete ignores.
    if (m_pList)
        delete m_pList->takeItem(nIndex);
}

void CListBoxView::Clear() {
    if (m_pList)
        m_pList->clear();
}

void CListBoxView::Select(int nIndex, bool bSelected) {
    QListWidgetItem* pItem = m_pList ? m_pList->item(nIndex) : nullptr;
    if (!pItem)
        return;
    pItem->setSelected(bSelected);
    pItem->setData(Qt::AccessibleDescriptionRole,
                   bSelected ? QStringLiteral("selected") : QString());
}

void CListBoxView::ShowCaret(int nIndex) {
    QListWidgetItem* pItem = m_pList ? m_pList->item(nIndex) : nullptr;
    if (!pItem)
        return;
    // NoUpdate moves the current entry without touching the selection, which in a
    // multiple-selection list is separate from the caret.
    m_pList->selectionModel()->setCurrentIndex(m_pList->indexFromItem(pItem),
                                               QItemSelectionModel::NoUpdate);
    m_pList->scrollToItem(pItem);
}

int CListBoxView::ItemAt(int x, int y) const {
    // A point below the last entry gives an invalid index, whose row is -1.
    return m_pList ? m_pList->indexAt(QPoint(x, y)).row() : -1;
}

int CListBoxView::PageSize() const {
    if (!m_pList || m_pList->count() == 0)
        return 1;
    // Takes the first row's height for all rows: a viewport of 100 pixels with rows of 17 holds 5
    // full ones. The result is at least 1, so paging by it always moves.
    const int nRow = m_pList->sizeHintForRow(0);
    return std::max(1, nRow > 0 ? m_pList->viewport()->height() / nRow : 1);
}
