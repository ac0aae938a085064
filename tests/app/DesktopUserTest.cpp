// The main window driven as a keyboard and desktop user drives it: real key and mouse events
// sent to its top-level widget and its real Qt menus, not messages made up for the test.
#include "support/MainWindowFixture.h"

#include "afx/AfxRes.h"
#include "afx/MessageBox.h"
#include "afx/ScrollView.h"
#include "dos/DriveTable.h"
#include "res/Resource.h"
#include "support/ModalDriver.h"
#include "win/Dialog.h"
#include "win/MessageQueue.h"
#include "win/WindowDisplay.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class DesktopUserTest : public CMainWindowFixture {
protected:
    void SetUp() override {
        CMainWindowFixture::SetUp();
        ShowWindow(m_pFrame->GetSafeHwnd(), SW_SHOW);
        Window()->activateWindow();
        Pump();
    }
    QWidget* Window() const { return HostWindowWidget(m_pFrame->GetSafeHwnd()); }
};

// Notes that the window it watches was activated.
class CActivationSpy : public QObject {
public:
    bool m_bSeen = false;

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        // Once seen it stays set, so a later event cannot clear it. Returning false lets the event
        // go on to the window.
        m_bSeen = m_bSeen || pEvent->type() == QEvent::WindowActivate;
        return false;
    }
};

TEST_F(DesktopUserTest, ADialogLeavesItsOwnerLookingAsItWasAndTakesItsInput) {
    CActivationSpy ownerActivated;
    std::vector<std::string> arrGrayed;
    QWidget* pAbout = nullptr;
    Qt::WindowFlags flags;
    bool bCommandQueued = true;
    bool bCameBack = false;
    CModalDriver about({WhenDialogActive([&] {
        pAbout = QApplication::activeWindow();
        flags = pAbout->windowFlags();
        for (QWidget* pWidget : Window()->findChildren<QWidget*>()) {
            if (pWidget->isVisible() && !pWidget->isEnabled() &&
                !qobject_cast<QToolButton*>(pWidget))
                arrGrayed.push_back(pWidget->metaObject()->className());
        }
        // A click on the owner's Drives button does nothing now.
        QTest::mouseClick(ToolButton("Drives..."), Qt::LeftButton);
        MSG msg;
        bCommandQueued = PeekMessage(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_NOREMOVE);
        // A window manager that minimises it anyway gets it straight back.
        pAbout->showMinimized();
        EXPECT_FALSE(pAbout->isMinimized());
        // Activating the owner (a click on it) activates the dialog again.
        Window()->installEventFilter(&ownerActivated);
        Window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ownerActivated.m_bSeen; }));
        bCameBack = QTest::qWaitFor([&] { return QApplication::activeWindow() == pAbout; });
        TypeKey(Qt::Key_Escape);
    })});
    TypeKey(Qt::Key_H, Qt::AltModifier);
    TypeKey(Qt::Key_A);
    Pump();
    ASSERT_NE(pAbout, nullptr) << "Help, About opened the About box";
    EXPECT_FALSE(about.WatchdogFired());
    EXPECT_TRUE(bCameBack) << "the About box was active again after its owner";
    EXPECT_TRUE(arrGrayed.empty()) << "grayed: " << arrGrayed.front();
    EXPECT_FALSE(bCommandQueued) << "the owner takes no input while the dialog is open";
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(Window()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint))
        << "the main window keeps its boxes";
}

TEST_F(DesktopUserTest, AFrameworkMessageBoxIsAsWideAsItsCaptionAndCarriesItsIcon) {
    int cxBox = 0;
    int cxCaption = 0;
    bool bIcon = false;
    CModalDriver help({WhenDialogActive([&] {
        QWidget* pBox = QApplication::activeWindow();
        cxBox = pBox->width();
        QFont font = QApplication::font();
        font.setBold(true);
        cxCaption = QFontMetrics(font).horizontalAdvance(pBox->windowTitle());
        for (const QLabel* pLabel : pBox->findChildren<QLabel*>())
            bIcon = bIcon || !pLabel->pixmap().isNull();
        TypeKey(Qt::Key_Return);
    })});
    // The framework's box when help cannot be started: a short text under the title.
    EXPECT_EQ(AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP), IDOK);
    ASSERT_TRUE(help.StepsDone());
    EXPECT_GT(cxBox, cxCaption + 40) << "room for the caption beside the system menu and close box";
    EXPECT_TRUE(bIcon) << "the exclamation mark of the framework's OK box";
}

TEST_F(DesktopUserTest, TheMenuPromptGivesWayToTheIdleMessageHoweverMenuModeEnds) {
    const char* const pszIdle = "For Help, press F1";
    const char* const pszDrives = "Display dialog box to select drive(s) to search";
    TypeKey(Qt::Key_F, Qt::AltModifier);
    Pump();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "Alt+F opened the File menu";
    TypeKey(Qt::Key_Down);
    TypeKey(Qt::Key_Up);
    Pump();
    EXPECT_STREQ(Pane(0), pszDrives);
    TypeKey(Qt::Key_Escape);
    Pump();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_STREQ(Pane(0), "") << "the File title is still selected";
    TypeKey(Qt::Key_Escape);
    Pump();
    EXPECT_STREQ(Pane(0), pszIdle) << "Escape from the bar ends menu mode";

    // Alt alone selects the bar, and again leaves it.
    m_pFrame->m_wndStatusBar.SetPaneText(0, "3 file names found, 4 duplicated files");
    TypeKey(Qt::Key_Alt);
    Pump();
    EXPECT_STREQ(Pane(0), "") << "Alt alone selects the File title";
    TypeKey(Qt::Key_Alt);
    Pump();
    EXPECT_STREQ(Pane(0), pszIdle);

    // Choosing a command ends menu mode too.
    CModalDriver about({WhenDialogActive([] { TypeKey(Qt::Key_Escape); })});
    TypeKey(Qt::Key_H, Qt::AltModifier);
    TypeKey(Qt::Key_A);
    Pump();
    EXPECT_TRUE(about.StepsDone());
    EXPECT_STREQ(Pane(0), pszIdle);
}

TEST_F(DesktopUserTest, HoveringASeparatorEmptiesThePane) {
    auto* pMenuBar = Window()->findChild<QMenuBar*>();
    ASSERT_NE(pMenuBar, nullptr);
    QAction* pFileTitle = pMenuBar->actions().front();
    QTest::mouseClick(pMenuBar, Qt::LeftButton, {}, pMenuBar->actionGeometry(pFileTitle).center());
    Pump();
    auto* pFile = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(pFile, nullptr) << "the click opened the File menu";
    const QList<QAction*> arrItems = pFile->actions();
    // The pane is given a prompt first, so that finding it empty over a separator shows a change.
    QTest::mouseMove(pFile, pFile->actionGeometry(arrItems.front()).center());
    Pump();
    EXPECT_STREQ(Pane(0), "Display dialog box to select drive(s) to search");
    // The pointer visits each separator in turn and rests on the last one, which is the one the
    // check after the loop sees.
    for (QAction* pItem : arrItems) {
        if (pItem->isSeparator())
            QTest::mouseMove(pFile, pFile->actionGeometry(pItem).center());
    }
    Pump();
    EXPECT_STREQ(Pane(0), "");
    QTest::mouseMove(pFile, pFile->actionGeometry(arrItems.back()).center());
    Pump();
    EXPECT_STREQ(Pane(0), "Quit the application; prompts to save documents");
    pFile->close();
    Pump();
    EXPECT_STREQ(Pane(0), "For Help, press F1") << "a click elsewhere closes the menu";
}

TEST_F(DesktopUserTest, TheListHasTheKeyboardFocusAfterStartUpADialogAndASearch) {
    const QWidget* pList = HostClientWidget(m_pFrame->GetActiveView()->GetSafeHwnd());
    EXPECT_EQ(QApplication::focusWidget(), pList) << "at start-up";

    ChooseDriveOfTwins(40);
    Pump();
    QTest::mouseClick(ToolButton("Search..."), Qt::LeftButton);
    Pump();
    DosReloadDriveTable();
    ASSERT_EQ(m_pDoc->m_listDuplicates.GetCount(), 80) << "the search ran";
    EXPECT_EQ(QApplication::focusWidget(), pList)
        << "after a click on a toolbar button and a search";

    QTest::mouseClick(HostClientWidget(m_pFrame->m_wndStatusBar.GetSafeHwnd()), Qt::LeftButton);
    Pump();
    EXPECT_EQ(QApplication::focusWidget(), pList) << "a click on the status bar leaves it";

    CModalDriver about({WhenDialogActive([] { TypeKey(Qt::Key_Escape); })});
    QTest::mouseClick(ToolButton("About Twinscan 2.0..."), Qt::LeftButton);
    Pump();
    ASSERT_TRUE(about.StepsDone());
    EXPECT_EQ(QApplication::activeWindow(), Window()) << "the owner is active again";
    EXPECT_EQ(QApplication::focusWidget(), pList) << "after a dialog";

    TypeKey(Qt::Key_PageDown);
    Pump();
    EXPECT_GT(static_cast<CScrollView*>(m_pFrame->GetActiveView())->GetScrollPosition().y, 0)
        << "Page Down scrolls the list at once";
}

// The window as it is drawn: one black line between the toolbar and the list, one between the
// list and the status bar, and the view's border along its sides.
TEST_F(DesktopUserTest, TheViewsBorderAndTheBarsLinesAreDrawn) {
    const QImage image = Window()->grab().toImage();
    const QWidget* pList = HostClientWidget(m_pFrame->GetActiveView()->GetSafeHwnd());
    // The list's origin is mapped into the window's coordinates, because the grabbed image covers
    // the whole window.
    const QRect rcList(pList->mapTo(Window(), QPoint(0, 0)), pList->size());
    // The probes lie at the middle of each side, away from the corners where the lines meet.
    const int x = rcList.center().x();
    const int y = rcList.center().y();
    const QColor black(Qt::black);
    const QColor face(192, 192, 192);
    EXPECT_EQ(image.pixelColor(x, rcList.top()), QColor(Qt::white)) << "the list's first line";
    EXPECT_EQ(image.pixelColor(x, rcList.top() - 1), black) << "the toolbar's bottom line";
    EXPECT_EQ(image.pixelColor(x, rcList.top() - 2), face) << "one line, not two";
    // QRect::bottom() is the last row inside the rectangle: a list with top 50 and height 100 has
    // bottom 149, so the line is expected at row 150. right() works the same way.
    EXPECT_EQ(image.pixelColor(x, rcList.bottom() + 1), black) << "the status bar's top line";
    EXPECT_EQ(image.pixelColor(x, rcList.bottom() + 2), face);
    EXPECT_EQ(image.pixelColor(rcList.left() - 1, y), black) << "the view's border";
    EXPECT_EQ(image.pixelColor(rcList.right() + 1, y), black);
}

TEST_F(DesktopUserTest, InANarrowWindowTheMessagePaneEndsWhereTheIndicatorsBegin) {
    m_pFrame->m_wndStatusBar.SetPaneText(0, "3 file names found, 4 duplicated files");
    QWidget* pBar = HostClientWidget(m_pFrame->m_wndStatusBar.GetSafeHwnd());
    // The wide window has room for all panes, while in the narrow one the minimum width of the
    // message pane matters.
    for (const int cxWindow : {800, 200}) {
        SCOPED_TRACE(cxWindow);
        Window()->resize(cxWindow, 300);
        Pump();
        std::vector<QRect> arrPanes;
        for (const QLabel* pLabel : pBar->findChildren<QLabel*>())
            arrPanes.emplace_back(pLabel->mapTo(pBar, QPoint(0, 0)), pLabel->size());
        // findChildren() promises no order from left to right, so the panes are sorted by their
        // left edge. Pane 0 is then the message pane and the other three are the indicators.
        std::sort(arrPanes.begin(), arrPanes.end(),
                  [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        ASSERT_EQ(arrPanes.size(), 4u);
        EXPECT_GE(arrPanes[0].width(), Window()->screen()->geometry().width() / 4)
            << "a quarter of the screen at least";
        // right() is the last column inside a pane, so panes that touch still pass: one over
        // columns 0 to 99 and the next from 100 give 99 < 100.
        for (std::size_t i = 1; i < arrPanes.size(); ++i)
            EXPECT_LT(arrPanes[i - 1].right(), arrPanes[i].left()) << "pane " << i;
    }
}

} // namespace
