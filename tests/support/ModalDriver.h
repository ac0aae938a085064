// Acts on modal loops from inside them, without sleeping. Each step runs on one of Qt's idle
// turns while a window is active: a modal loop over the program's queue lets Qt idle only
// when the queue is empty, so a step sees everything the step before caused already handled.
// When the steps are done and the loop still runs after a number of idle turns, the watchdog
// posts WM_QUIT, which ends every modal loop (a dialog then answers -1); the driver removes
// that WM_QUIT again when it goes.
#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

#include <functional>
#include <memory>
#include <vector>

class QTimer;
class QWidget;

class CModalDriver {
public:
    using Step = std::function<void()>;

    explicit CModalDriver(std::vector<Step> arrSteps, int nIdleTurns = 200);
    ~CModalDriver();
    CModalDriver(const CModalDriver&) = delete;
    CModalDriver& operator=(const CModalDriver&) = delete;

    bool WatchdogFired() const { return m_bWatchdogFired; }
    bool StepsDone() const { return m_nNext == m_arrSteps.size(); }

private:
    void OnIdle();

    std::vector<Step> m_arrSteps;
    std::size_t m_nNext = 0;
    int m_nIdleTurns;
    int m_nIdleLeft;
    bool m_bWatchdogFired = false;
    std::unique_ptr<QTimer> m_pTimer;
};

// Types a key into the widget that has Qt's focus (a failure when none has).
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types a key as the user types it: into the open menu, else into the focus of the active
// window, else into the active window (a failure when no window is active).
void TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks the visible push button showing that text ("&Yes"); a failure when there is none.
void ClickButton(const QString& strText);
// A step that waits (a few idle turns at most) for the box that has a visible push button of
// that text, adds the texts of the box's labels to *pText, each followed by "|", and clicks
// the button. For boxes that open only after the step before has returned.
CModalDriver::Step AnswerBoxStep(QString* pText, const QString& strButton);
// A step that runs fn once a dialog is the active window (within a few hundred of Qt's idle
// turns): for tests that start from an active main window, where the driver's own steps could
// run before the dialog is up.
CModalDriver::Step WhenDialogActive(const CModalDriver::Step& fn);
// Clicks the left mouse button at a point of a widget.
void ClickAt(QWidget* pWidget, QPoint pt);
