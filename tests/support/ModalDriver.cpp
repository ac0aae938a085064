#include "support/ModalDriver.h"

#include "win/MessageQueue.h"

#include <QApplication>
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
    while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

namespace {

// Steps act on the dialog of a modal loop, so they wait until one is up: visible, and the
// active window (the main window may have been active before it opened).
bool DialogIsActive() {
    const QWidget* pActive = QApplication::activeWindow();
    return pActive && pActive->isVisible() && pActive->windowType() == Qt::Dialog;
}

} // namespace

void CModalDriver::OnIdle() {
    if (m_nNext < m_arrSteps.size() && DialogIsActive()) {
        m_nIdleLeft = m_nIdleTurns;
        m_arrSteps[m_nNext++]();
        return;
    }
    if (--m_nIdleLeft > 0)
        return;
    m_bWatchdogFired = true;
    m_pTimer->stop();
    PostQuitMessage(0);
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* pFocus = QApplication::focusWidget();
    ASSERT_NE(pFocus, nullptr) << "no widget has the focus";
    QTest::keyClick(pFocus, key, modifiers);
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
