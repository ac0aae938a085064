#include "support/MainWindowFixture.h"

#include "afx/DosDirListSource.h"
#include "dos/DriveTable.h"
#include "engine/FileInfo.h"
#include "res/ProgramResources.h"
#include "win/Menu.h"
#include "win/MessageQueue.h"
#include "win/WindowDisplay.h"

#include <QApplication>
#include <QToolButton>

#include <cstdlib>

void CMainWindowFixture::SetUp() {
    setenv("TWINSCAN_WINDIR", m_tree.Path("windows").c_str(), 1);
    RegisterResourceModule(&ProgramResources());
    RegisterProgramImages();
    AfxRegisterDosDirListSource();
    m_app.SetNamesFromModule("/opt/util/twinscan");
    ASSERT_TRUE(m_app.InitInstance());
    m_pFrame = static_cast<CMainFrame*>(m_app.m_pMainWnd);
    ASSERT_NE(m_pFrame, nullptr);
    m_pDoc = static_cast<CTwinlyDoc*>(m_pFrame->GetActiveDocument());
    ASSERT_NE(m_pDoc, nullptr);
    Pump();
}

void CMainWindowFixture::TearDown() {
    // Null when the test has already closed the window itself.
    if (m_app.m_pMainWnd)
        m_app.m_pMainWnd->DestroyWindow();
    Pump();
    unsetenv("TWINSCAN_WINDIR");
    DosReloadDriveTable();
}

void CMainWindowFixture::ChooseDriveOfTwins(int nPairs) {
    for (int i = 0; i < nPairs; ++i) {
        m_tree.MakeFile("c/DIR" + std::to_string(i) + "/SAME.TXT", 1);
        m_tree.MakeFile("c/OTHER" + std::to_string(i) + "/SAME.TXT", 1);
    }
    DosSetDriveTable(("c=" + m_tree.Path("c")).c_str());
    m_pDoc->m_strDrives = "c\n";
    m_pDoc->m_bDrivesSelected = TRUE;
}

void CMainWindowFixture::ShowMainWindow() {
    ShowWindow(m_pFrame->GetSafeHwnd(), SW_SHOW);
    Pump();
}

void CMainWindowFixture::Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The test goes on after a quit request; one that wants to see it must read the queue
        // itself.
        if (msg.message == WM_QUIT)
            continue;
        if (!m_app.PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    m_app.OnIdle(0);
}

CString CMainWindowFixture::Caption() const {
    char szCaption[256];
    GetWindowText(m_pFrame->GetSafeHwnd(), szCaption, sizeof szCaption);
    return szCaption;
}

bool CMainWindowFixture::ButtonEnabled(UINT nID) const {
    const CToolBar& bar = m_pFrame->m_wndToolBar;
    for (int i = 0; i < bar.GetCount(); ++i) {
        if (bar.GetItemID(i) == nID)
            return bar.IsButtonEnabled(i);
    }
    // Reported as a failure of its own, so a test expecting a disabled button cannot pass on a
    // missing one.
    ADD_FAILURE() << "no button " << nID;
    return false;
}

bool CMainWindowFixture::MenuItemEnabled(UINT nID) const {
    HMENU hPopup = FindMenuOfCommand(GetMenu(m_pFrame->GetSafeHwnd()), nID);
    // Items get their state when the menu is about to open, so the update is made here before the
    // state is read.
    m_pFrame->UpdateMenuItems(hPopup);
    return !(GetMenuState(hPopup, nID, MF_BYCOMMAND) & MF_GRAYED);
}

QToolButton* CMainWindowFixture::ToolButton(const char* pszName) {
    for (QWidget* pWidget : QApplication::allWidgets()) {
        auto* pButton = qobject_cast<QToolButton*>(pWidget);
        if (pButton && pButton->accessibleName() == pszName)
            return pButton;
    }
    ADD_FAILURE() << "no toolbar button " << pszName;
    return nullptr;
}

std::vector<std::string> CMainWindowFixture::Listed() const {
    std::vector<std::string> arrEntries;
    for (POSITION pos = m_pDoc->m_listDuplicates.GetHeadPosition(); pos;) {
        const auto* pInfo = static_cast<const CFileInfo*>(m_pDoc->m_listDuplicates.GetNext(pos));
        arrEntries.push_back(std::string(pInfo->m_bHighlighted ? "*" : "") +
                             std::string(pInfo->m_strName) + " " + std::string(pInfo->m_strPath));
    }
    return arrEntries;
}
