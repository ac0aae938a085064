// A search's progress in the window: pane 0 of the frame's status bar, and one window message
// let through at each step.
#pragma once

#include "engine/SearchProgress.h"

class CStatusBar;

class CStatusBarProgress : public CSearchProgress {
public:
    explicit CStatusBarProgress(CStatusBar* pStatusBar) : m_pStatusBar(pStatusBar) {}

    void SetStatusText(LPCSTR lpszText) override;
    // Repainting, menu and toolbar commands (Cancel Search among them) and dialogs run here,
    // nested inside the walk. No accelerators are translated and no idle processing runs.
    void LetOneMessageThrough() override;

private:
    CStatusBar* m_pStatusBar;
};
