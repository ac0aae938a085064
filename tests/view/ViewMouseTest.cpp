// The list under the mouse of a desktop user: double clicks and the wheel, sent through Qt to
// the main window's real widgets.
#include "support/MainWindowFixture.h"

#include "dos/DriveTable.h"
#include "res/Resource.h"
#include "view/TwinlyView.h"
#include "win/QtWindow.h"
#include "win/WindowDisplay.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ViewMouseTest : public CMainWindowFixture {
protected:
    // Eighty entries, well more than the window shows.
    void SetUp() override {
        CMainWindowFixture::SetUp();
        ShowMainWindow();
        ChooseDriveOfTwins(40);
        SendMessage(m_pFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_SEARCH, 0);
        DosReloadDriveTable();
        Pump();
        ASSERT_EQ(m_pDoc->m_listDuplicates.GetCount(), 80) << "the search ran";
        ASSERT_GT(View()->m_tm.tmHeight, 0) << "the list was drawn";
    }
    CTwinlyView* View() const { return static_cast<CTwinlyView*>(m_pFrame->GetActiveView()); }
    QWidget* List() const { return HostClientWidget(View()->GetSafeHwnd()); }
    QScrollBar* VertBar() const {
        return static_cast<CQtWindow*>(HostWindowWidget(View()->GetSafeHwnd()))
            ->GetScrollBar(SB_VERT);
    }
    int LineHeight() const { return View()->m_tm.tmHeight; }
    int FirstLineShown() const { return View()->GetScrollPosition().y / LineHeight(); }
    // A wheel's turn over pWidget, in eighths of a degree (a notch is 120).
    static void Turn(QWidget* pWidget, int nDelta) {
        const QPointF pt = pWidget->rect().center();
        QWheelEvent event(pt, pWidget->mapToGlobal(pt), QPoint(), QPoint(0, nDelta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pWidget, &event);
    }
};

TEST_F(ViewMouseTest, ADoubleClickHighlightsOnce) {
    QWindow* pWindow = HostWindowWidget(m_pFrame->GetSafeHwnd())->windowHandle();
    ASSERT_NE(pWindow, nullptr);
    const QPoint ptFirstLine = List()->mapTo(List()->window(), QPoint(5, LineHeight() / 2));
    QTest::mouseDClick(pWindow, Qt::LeftButton, Qt::NoModifier, ptFirstLine);
    Pump();
    ASSERT_FALSE(Listed().empty());
    EXPECT_EQ(Listed().front().front(), '*') << "the first entry is highlighted";
    EXPECT_EQ(m_pDoc->m_nHighlighted, 1);
    QTest::mouseDClick(pWindow, Qt::LeftButton, Qt::NoModifier, ptFirstLine);
    Pump();
    EXPECT_NE(Listed().front().front(), '*') << "a second double click takes the highlight away";
    EXPECT_EQ(m_pDoc->m_nHighlighted, 0);
}

TEST_F(ViewMouseTest, TheWheelScrollsThreeLinesANotchInWholeLines) {
    const struct {
        const char* m_pszName;
        int m_nStartLine;
        std::vector<int> m_arrDeltas;
        bool m_bOnScrollBar;
        int m_nExpectedLine;
    } arrRows[] = {
        {"a notch down", 10, {-120}, false, 13},
        {"a notch up", 10, {120}, false, 7},
        {"a notch on the scroll bar", 10, {-120}, true, 13},
        {"two notches at once", 10, {-240}, false, 16},
        {"a fine wheel's steps add up to whole lines", 10, {-15, -15, -15, -15, -15}, false, 11},
        {"a step too small for a line moves nothing", 10, {-30}, false, 10},
        {"a turn the other way starts afresh", 10, {-30, 40}, false, 9},
        {"up at the top stays there", 0, {120}, false, 0},
    };
    for (const auto& row : arrRows) {
        SCOPED_TRACE(row.m_pszName);
        View()->ScrollToPosition(CPoint(0, row.m_nStartLine * LineHeight()));
        Pump();
        QWidget* pTarget = row.m_bOnScrollBar ? static_cast<QWidget*>(VertBar()) : List();
        for (const int nDelta : row.m_arrDeltas)
            Turn(pTarget, nDelta);
        Pump();
        EXPECT_EQ(View()->GetScrollPosition().y % LineHeight(), 0) << "whole lines";
        EXPECT_EQ(FirstLineShown(), row.m_nExpectedLine);
        // A slight turn the other way clears what is left of this row's for the next.
        Turn(List(), row.m_arrDeltas.front() > 0 ? -1 : 1);
        Pump();
    }
}

} // namespace
