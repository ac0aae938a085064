// The running program for in-process window tests: the application started as at start-up, its
// main window, document and bars, on Qt's offscreen platform.
#pragma once

#include "app/TwinlyApp.h"
#include "doc/TwinlyDoc.h"
#include "frame/MainFrame.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

class QToolButton;

#include <string>
#include <vector>

class CMainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    // Also puts back the drive table of the environment, for tests that set one of their own.
    void TearDown() override;
    void ShowMainWindow();
    // Drive c of nPairs directories of SAME.TXT twins, chosen for the next search: a list of
    // 2 * nPairs entries, longer than the window shows.
    void ChooseDriveOfTwins(int nPairs);
    // Handles every queued message the way the application's loop does, then idles.
    void Pump();
    CString Caption() const;
    CString Pane(int nIndex) const { return m_pFrame->m_wndStatusBar.GetPaneText(nIndex); }
    bool ButtonEnabled(UINT nID) const;
    // The File menu's item as the user finds it when the menu opens.
    bool MenuItemEnabled(UINT nID) const;
    // The toolbar's button of that accessible name; a failure when there is none.
    static QToolButton* ToolButton(const char* pszName);
    // The duplicate list from its head, "NAME dir", with a leading * for a highlighted entry.
    std::vector<std::string> Listed() const;

    CTempTree m_tree;
    CTwinlyApp m_app;
    CMainFrame* m_pFrame = nullptr;
    CTwinlyDoc* m_pDoc = nullptr;
};
