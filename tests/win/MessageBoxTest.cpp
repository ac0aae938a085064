#include "win/MessageBox.h"

#include "support/ModalDriver.h"
#include "win/Dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CAnswerCase {
    const char* m_pszName;
    UINT m_nType;
    std::vector<CModalDriver::Step> m_arrSteps;
    int m_nExpected;
};

TEST(MessageBoxTest, EachButtonAndKeyGivesItsAnswer) {
    // Both helpers return a closure, so nothing is pressed while the table is being built. The
    // text is captured as a pointer and must outlive the driver, as the string literals below do.
    const auto Click = [](const char* pszText) { return [pszText] { ClickButton(pszText); }; };
    const auto Key = [](Qt::Key key) { return [key] { PressKey(key); }; };
    const std::vector<CAnswerCase> arrCases = {
        {"Yes", MB_YESNOCANCEL | MB_ICONQUESTION, {Click("&Yes")}, IDYES},
        {"No", MB_YESNOCANCEL | MB_ICONQUESTION, {Click("&No")}, IDNO},
        {"Cancel", MB_YESNOCANCEL, {Click("Cancel")}, IDCANCEL},
        {"Escape with a Cancel button", MB_YESNOCANCEL, {Key(Qt::Key_Escape)}, IDCANCEL},
        {"Escape in an OK box", MB_OK | MB_ICONEXCLAMATION, {Key(Qt::Key_Escape)}, IDOK},
        {"Escape without Cancel does nothing", MB_YESNO, {Key(Qt::Key_Escape), Click("&No")}, IDNO},
        {"Enter on the first default", MB_OKCANCEL, {Key(Qt::Key_Return)}, IDOK},
        {"Enter on the second default", MB_YESNO | MB_DEFBUTTON2, {Key(Qt::Key_Return)}, IDNO},
        {"Enter on the third default",
         MB_YESNOCANCEL | MB_DEFBUTTON3,
         {Key(Qt::Key_Return)},
         IDCANCEL},
        {"the close box in an OK box",
         MB_OK | MB_ICONINFORMATION,
         {[] { QApplication::activeWindow()->close(); }},
         IDOK},
    };
    for (const CAnswerCase& row : arrCases) {
        SCOPED_TRACE(row.m_pszName);
        CModalDriver driver(row.m_arrSteps);
        EXPECT_EQ(MessageBox(nullptr, "Question?", "Twinscan", row.m_nType), row.m_nExpected);
        // In the row with Escape and then No, IDNO has to come from the second step: if Escape
        // closed the box, that step would be left over.
        EXPECT_TRUE(driver.StepsDone());
        EXPECT_FALSE(driver.WatchdogFired());
    }
}

TEST(MessageBoxTest, TheTextShowsAsGivenUnderTheCaption) {
    // The ampersand and the line break must come through unchanged, although an ampersand marks a
    // shortcut letter in button texts such as "&Yes".
    const char* const pszText = "This is a read-only file or file not found:\nc:\\r&d\\a.txt";
    QString strCaption;
    std::vector<QString> arrTexts;
    CModalDriver driver({[&] {
        QWidget* pBox = QApplication::activeWindow();
        strCaption = pBox->windowTitle();
        for (const QLabel* pLabel : pBox->findChildren<QLabel*>()) {
            // A label without text, such as one that holds only a picture, must not count towards
            // the single text expected below.
            if (!pLabel->text().isEmpty())
                arrTexts.push_back(pLabel->text());
        }
        PressKey(Qt::Key_Return);
    }});
    EXPECT_EQ(MessageBox(nullptr, pszText, "Twinscan", MB_ICONINFORMATION), IDOK);
    EXPECT_EQ(strCaption.toStdString(), "Twinscan");
    // An assertion that ends the test, because arrTexts[0] must not be read from an empty vector.
    ASSERT_EQ(arrTexts.size(), 1u);
    EXPECT_EQ(arrTexts[0].toStdString(), pszText);
}

QPlainTextEdit* Details() {
    return QApplication::activeWindow()->findChild<QPlainTextEdit*>();
}

// Behind Show Details... the details wait hidden; the button shows them below the buttons, the
// box growing to hold them, in a text that scrolls and copies by the keys, and a second press
// hides them again and gives the box its first height.
TEST(MessageBoxTest, DetailsWaitBehindTheirButton) {
    std::string strDetails;
    for (int i = 1; i <= 200; ++i)
        strDetails += "C:\\DIR" + std::to_string(i) + "\\: not read: Permission denied\n";
    strDetails.pop_back();
    int nFirst = 0;
    int nShown = 0;
    int nHidden = 0;
    int nDetails = 0;
    bool bHiddenFirst = false;
    bool bShown = false;
    bool bHiddenAgain = false;
    bool bScrolledToEnd = false;
    QString strText;
    CModalDriver driver({
        [&] {
            nFirst = QApplication::activeWindow()->height();
            bHiddenFirst = Details() && !Details()->isVisible();
            ClickButton("Show &Details...");
        },
        [&] {
            nShown = QApplication::activeWindow()->height();
            bShown = Details()->isVisible();
            nDetails = Details()->height();
            strText = Details()->toPlainText();
            ClickAt(Details()->viewport(), QPoint(5, 5));
        },
        [] { PressKey(Qt::Key_End); },
        [&] {
            const QScrollBar* pBar = Details()->verticalScrollBar();
            bScrolledToEnd = pBar->maximum() > 0 && pBar->value() == pBar->maximum();
            // Released only once the box has taken the key, as a hand holds Ctrl.
            QTest::keyPress(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        },
        [] { QTest::keyRelease(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier); },
        [] { ClickButton("Hide &Details..."); },
        [&] {
            nHidden = QApplication::activeWindow()->height();
            bHiddenAgain = !Details()->isVisible();
            ClickButton("OK");
        },
    });
    QApplication::clipboard()->clear();
    EXPECT_EQ(MessageBoxWithDetails(nullptr, "Some were left out.", strDetails.c_str(), "Twinscan",
                                    MB_OK | MB_ICONEXCLAMATION),
              IDOK);
    EXPECT_TRUE(driver.StepsDone());
    EXPECT_TRUE(bHiddenFirst);
    EXPECT_TRUE(bShown);
    EXPECT_EQ(strText.toStdString(), strDetails);
    EXPECT_GE(nShown, nFirst + nDetails) << "the box grew to hold the details";
    EXPECT_TRUE(bScrolledToEnd) << "End scrolled the details to their end";
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), strDetails) << "Ctrl+C copied them";
    EXPECT_TRUE(bHiddenAgain);
    EXPECT_EQ(nHidden, nFirst);
}

// Without details, the box is the plain one.
TEST(MessageBoxTest, NoDetailsNoDetailsButton) {
    bool bButton = true;
    bool bText = true;
    CModalDriver driver({[&] {
        bButton = false;
        for (const QPushButton* pButton :
             QApplication::activeWindow()->findChildren<QPushButton*>())
            bButton = bButton || pButton->text() == "Show &Details...";
        bText = Details() != nullptr;
        PressKey(Qt::Key_Escape);
    }});
    EXPECT_EQ(MessageBoxWithDetails(nullptr, "Nothing more.", "", "Twinscan", MB_OK), IDOK);
    EXPECT_TRUE(driver.StepsDone());
    EXPECT_FALSE(bButton);
    EXPECT_FALSE(bText);
}

} // namespace
