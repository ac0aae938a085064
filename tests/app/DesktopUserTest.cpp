// The main window driven as a keyboard and desktop user drives it: real key and mouse events
// sent to its top-level widget and its real Qt menus, not messages made up for the test.
#include "support/MainWindowFixture.h"

#include "res/Resource.h"
#include "support/ModalDriver.h"
#include "win/MessageQueue.h"
#include "win/WindowDisplay.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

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
    // Keys as the user types them: into an open menu, else into the focus of the active window.
    static void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* pTarget = QApplication::activePopupWidget();
        if (!pTarget)
            pTarget = QApplication::focusWidget() ? QApplication::focusWidget()
                                                  : QApplication::activeWindow();
        ASSERT_NE(pTarget, nullptr) << "no window is active";
        QTest::keyClick(pTarget, key, modifiers);
    }
};

TEST_F(DesktopUserTest, ADialogLeavesItsOwnerLookingAsItWasAndTakesItsInput) {
    std::vector<std::string> arrGrayed;
    QWidget* pAbout = nullptr;
    Qt::WindowFlags flags;
    bool bCommandQueued = true;
    CModalDriver about({[&] {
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
                            bCommandQueued =
                                PeekMessage(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_NOREMOVE);
                            // A window manager that minimises it anyway gets it straight back.
                            pAbout->showMinimized();
                        },
                        [&] {
                            EXPECT_FALSE(pAbout->isMinimized());
                            Type(Qt::Key_Escape);
                        }});
    Type(Qt::Key_H, Qt::AltModifier);
    Type(Qt::Key_A);
    Pump();
    ASSERT_TRUE(about.StepsDone()) << "Help, About opened the About box";
    EXPECT_FALSE(about.WatchdogFired());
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
    CModalDriver help({[&] {
        QWidget* pBox = QApplication::activeWindow();
        cxBox = pBox->width();
        QFont font = QApplication::font();
        font.setBold(true);
        cxCaption = QFontMetrics(font).horizontalAdvance(pBox->windowTitle());
        for (const QLabel* pLabel : pBox->findChildren<QLabel*>())
            bIcon = bIcon || !pLabel->pixmap().isNull();
        Type(Qt::Key_Return);
    }});
    Type(Qt::Key_F1);
    Pump();
    ASSERT_TRUE(help.StepsDone()) << "F1 reported that help could not be started";
    EXPECT_GT(cxBox, cxCaption + 40) << "room for the caption beside the system menu and close box";
    EXPECT_TRUE(bIcon) << "the exclamation mark of the framework's OK box";
}

} // namespace
