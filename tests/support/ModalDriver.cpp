#include "support/ModalDriver.h"

#include "win/MessageQueue.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

CModalDriver::CModalDriver(std::vector<Step> arrSteps, int nIdleTurns)
    : m_arrSteps(std::move(arrSteps)), m_nIdleTurns(nIdleTurns), m_nIdleLeft(nIdleTurns),
      m_pTimer(std::make_unique<QTimer>()) {
    QObject::connect(m_pTimer.get(), &QTimer::timeout, [this] { OnIdle(); });
    m_pTimer->start(0);
}

CModalDriver::~CModalDriver() {
    m_pTimer->stop();
    MSG msg;
    // Takes out a quit message the watchdog may have posted, so that it cannot end a later loop.
    while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

void CModalDriver::OnIdle() {
    if (m_nNext < m_arrSteps.size() && QApplication::activeWindow()) {
        m_nIdleLeft = m_nIdleTurns;
        m_arrSteps[m_nNext++]();
        return;
    }
    // A step that runs restores the full count, so only turns in a row add up: with 3 idle turns,
    // the third one fires. Turns after the last step count as well.
    if (--m_nIdleLeft > 0)
        return;
    m_bWatchdogFired = true;
    m_pTimer->stop();
    // Qt's own dialogs (the file and print dialogs and the questions they ask) run loops that
    // never read the program's queue: they are rejected too, so a step that missed its dialog
    // fails the test instead of hanging it.
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (auto* pDialog = qobject_cast<QDialog*>(pWidget); pDialog && pDialog->isVisible())
            pDialog->reject();
    }
    PostQuitMessage(0);
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* pFocus = QApplication::focusWidget();
    ASSERT_NE(pFocus, nullptr) << "no widget has the focus";
    QTest::keyClick(pFocus, key, modifiers);
}

void TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* pTarget = QApplication::activePopupWidget();
    if (!pTarget)
        pTarget = QApplication::focusWidget() ? QApplication::focusWidget()
                                              : QApplication::activeWindow();
    ASSERT_NE(pTarget, nullptr) << "no window is active";
    QTest::keyClick(pTarget, key, modifiers);
}

void ClickButton(const QString& strText) {
    for (QWidget* pWidget : QApplication::allWidgets()) {
        auto* pButton = qobject_cast<QPushButton*>(pWidget);
        if (pButton && pButton->isVisible() && pButton->text() == strText) {
            QTest::mouseClick(pButton, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no visible button " << strText.toStdString();
}

void ClickAt(QWidget* pWidget, QPoint pt) {
    QTest::mouseClick(pWidget, Qt::LeftButton, Qt::NoModifier, pt);
}

namespace {

QWidget* WindowWithButton(const QString& strText) {
    for (QWidget* pWidget : QApplication::allWidgets()) {
        auto* pButton = qobject_cast<QPushButton*>(pWidget);
        if (pButton && pButton->isVisible() && pButton->text() == strText)
            return pButton->window();
    }
    return nullptr;
}

// Looks for the button once a turn, then adds each visible label text of its window to *pText,
// followed by a bar; labels with a picture are left out. If the turns run out, no text is added
// and ClickButton reports the missing button. *pText must outlive the retries.
void AnswerWhenShown(QString* pText, const QString& strButton, int nTurnsLeft) {
    QWidget* pBox = WindowWithButton(strButton);
    if (!pBox && nTurnsLeft > 0) {
        QTimer::singleShot(0, [=] { AnswerWhenShown(pText, strButton, nTurnsLeft - 1); });
        return;
    }
    for (QWidget* pWidget : QApplication::allWidgets()) {
        auto* pLabel = qobject_cast<QLabel*>(pWidget);
        if (pLabel && pLabel->isVisible() && !pLabel->text().isEmpty() &&
            pLabel->pixmap().isNull() && pLabel->window() == pBox)
            *pText += pLabel->text() + "|";
    }
    ClickButton(strButton);
}

void RunWhenDialogActive(const CModalDriver::Step& fn, int nTurnsLeft) {
    const QWidget* pActive = QApplication::activeWindow();
    if (!(pActive && pActive->windowType() == Qt::Dialog) && nTurnsLeft > 0) {
        QTimer::singleShot(0, [=] { RunWhenDialogActive(fn, nTurnsLeft - 1); });
        return;
    }
    // Also reached when the turns run out without a dialog, so fn must cope with that.
    fn();
}

} // namespace

CModalDriver::Step AnswerBoxStep(QString* pText, const QString& strButton) {
    return [pText, strButton] { AnswerWhenShown(pText, strButton, 200); };
}

CModalDriver::Step WhenDialogActive(const CModalDriver::Step& fn) {
    return [fn] { RunWhenDialogActive(fn, 200); };
}
