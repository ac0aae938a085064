// Read-only multi-line edit controls: child windows of the window class "EDIT", shown by a Qt
// plain-text editor that the user may read, scroll and copy from but not change.
#include "win/Controls.h"

#include "QtControls.h"
#include "win/Dialog.h"
#include "win/Keyboard.h"
#include "win/MessageQueue.h"
#include "win/Window.h"
#include "win/WindowDisplay.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

void CreateEditor(HWND hWnd, const CREATESTRUCT* pCreate) {
    auto* pEdit = new QPlainTextEdit;
    pEdit->setReadOnly(true);
    pEdit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    pEdit->setPlainText(QString::fromUtf8(pCreate->lpszName ? pCreate->lpszName : ""));
    EmbedControlWidget(hWnd, pEdit);
}

// The keys reach the control as key messages, never Qt's editor: they scroll, and Ctrl+C copies
// the selected text, or all of it when none is selected.
void OnKeyDown(QPlainTextEdit* pEdit, int nVirtKey) {
    if (nVirtKey == 'C' && GetKeyState(VK_CONTROL) < 0) {
        const QString strSelected = pEdit->textCursor().selectedText();
        QApplication::clipboard()->setText(strSelected.isEmpty() ? pEdit->toPlainText()
                                                                 : strSelected);
        return;
    }
    static constexpr struct {
        int m_nVirtKey;
        QAbstractSlider::SliderAction m_action;
    } s_arrScrollKeys[] = {
        {VK_UP, QAbstractSlider::SliderSingleStepSub},
        {VK_DOWN, QAbstractSlider::SliderSingleStepAdd},
        {VK_PRIOR, QAbstractSlider::SliderPageStepSub},
        {VK_NEXT, QAbstractSlider::SliderPageStepAdd},
        {VK_HOME, QAbstractSlider::SliderToMinimum},
        {VK_END, QAbstractSlider::SliderToMaximum},
    };
    for (const auto& key : s_arrScrollKeys) {
        if (key.m_nVirtKey == nVirtKey)
            pEdit->verticalScrollBar()->triggerAction(key.m_action);
    }
}

LRESULT EditWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (HostClientWidget(hWnd))
            CreateEditor(hWnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case WM_SETTEXT:
        DefWindowProc(hWnd, message, wParam, lParam);
        if (QPlainTextEdit* pEdit = ControlWidget<QPlainTextEdit>(hWnd))
            pEdit->setPlainText(QString::fromUtf8(reinterpret_cast<LPCSTR>(lParam)));
        return TRUE;
    case WM_GETDLGCODE:
        // Characters too, so that a letter typed here presses no button of its mnemonic.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        if (QPlainTextEdit* pEdit = ControlWidget<QPlainTextEdit>(hWnd))
            OnKeyDown(pEdit, static_cast<int>(wParam));
        return 0;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterEditClass() {
    static const WNDCLASS s_edit{0, EditWndProc, "EDIT"};
    RegisterClass(&s_edit);
}
