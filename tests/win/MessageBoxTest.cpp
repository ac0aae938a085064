/*
 * Opens real message boxes and answers them from a script, checking the result of each button, key
 * and close box, and then the text on display. MessageBox does not return until the box has ended,
 * so a CModalDriver must be given its steps beforehand; they act on the box from inside that call.
 */
#include "win/MessageBox.h"

#include "support/ModalDriver.h"
#include "win/Dialog.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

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

} // namespace
