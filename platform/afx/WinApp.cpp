#include "afx/WinApp.h"

#include "afx/AfxRes.h"
#include "afx/Dialog.h"
#include "afx/DocTemplate.h"
#include "afx/DosDirListSource.h"
#include "afx/FrameWnd.h"
#include "afx/FrameworkResources.h"
#include "afx/MessageBox.h"
#include "afx/PrintDialog.h"
#include "afx/ResourceLoad.h"
#include "win/Cursor.h"
#include "win/Dialog.h"
#include "win/MessageQueue.h"
#include "win/Profile.h"
#include "win/WindowDisplay.h"
#include "win/WindowSystem.h"

#include <climits>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace {

constexpr LPCSTR RECENT_SECTION = "Recent File List";
constexpr LPCSTR RECENT_ENTRY = "File%d";
constexpr LPCSTR SETTINGS_SECTION = "Settings";
constexpr LPCSTR PREVIEW_ENTRY = "PreviewPages";
constexpr int PROFILE_BUFFER = 260;

CWinApp* g_pApp = nullptr;

// readlink writes no terminator, so the length it returns delimits the text. If the link can't be
// read, a bare file name stands in, which SetNamesFromModule accepts as a path without a slash.
CString ModulePath() {
    char szPath[PATH_MAX];
    const ssize_t nLength = ::readlink("/proc/self/exe", szPath, sizeof szPath - 1);
    return nLength > 0 ? CString(szPath, static_cast<int>(nLength)) : CString("twinscan");
}

} // namespace

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_nCmdShow(SW_SHOWNORMAL), m_crDialogBack(RGB(192, 192, 192)), m_crDialogText(RGB(0, 0, 0)),
      m_recentFileList(RECENT_SECTION, RECENT_ENTRY, MAX_RECENT_FILES),
      m_lpszAppNameGiven(lpszAppName) {
    g_pApp = this;
    AfxSetDocumentHost(this);
    SetDialogHelpHook(AfxDialogHelpHook);
    RegisterFrameworkResourceModule(&AfxFrameworkResources());
}

CWinApp::~CWinApp() {
    if (AfxGetApp() != this)
        return;
    g_pApp = nullptr;
    AfxSetDocumentHost(nullptr);
    SetDialogHelpHook(nullptr);
}

CWinApp* AfxGetApp() {
    return g_pApp;
}

CWnd* AfxGetMainWnd() {
    return g_pApp ? g_pApp->m_pMainWnd : nullptr;
}

void CWinApp::SetNamesFromModule(LPCSTR lpszModulePath) {
    const CString strPath(lpszModulePath);
    const CString strFile = strPath.Mid(strPath.ReverseFind('/') + 1);
    const int nDot = strFile.ReverseFind('.');
    // A dot in first place starts a name, not an extension, so ".scan" stays whole.
    m_strExeName = nDot > 0 ? strFile.Left(nDot) : strFile;
    // For "/opt/VIEW.EXE" the dot is at 4 of 8 characters, so 4 are cut and the help file is
    // "/opt/VIEW.HLP"; without an extension nothing is cut. The profile name, "VIEW.INI", carries
    // no directory.
    const int nExtension = strFile.GetLength() - (nDot > 0 ? nDot : strFile.GetLength());
    m_strHelpFilePath = strPath.Left(strPath.GetLength() - nExtension) + ".HLP";
    m_strProfileName = m_strExeName + ".INI";
    // A name given to the constructor wins, then the program's title string, then the executable's
    // name.
    if (m_lpszAppNameGiven)
        m_strAppName = m_lpszAppNameGiven;
    else if (!AfxLoadString(AFX_IDS_APP_TITLE, m_strAppName))
        m_strAppName = m_strExeName;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

void CWinApp::SetDialogBkColor(COLORREF clrCtlBk, COLORREF clrCtlText) {
    m_crDialogBack = clrCtlBk;
    m_crDialogText = clrCtlText;
    ::SetDialogColors(clrCtlBk, clrCtlText);
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) const {
    // The terminator takes one place, so a value can have at most 259 characters.
    char szValue[PROFILE_BUFFER];
    ::GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault ? lpszDefault : "", szValue,
                              sizeof szValue, m_strProfileName);
    return szValue;
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) const {
    return ::GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, m_strProfileName);
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) const {
    return ::WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_strProfileName);
}

void CWinApp::LoadStdProfileSettings() {
    m_recentFileList.ReadList(m_strProfileName);
    m_nNumPreviewPages = static_cast<int>(GetProfileInt(SETTINGS_SECTION, PREVIEW_ENTRY, 0));
}

void CWinApp::SaveStdProfileSettings() const {
    m_recentFileList.WriteList(m_strProfileName);
    if (m_nNumPreviewPages != 0) {
        CString strPages;
        strPages.Format("%d", m_nNumPreviewPages);
        WriteProfileString(SETTINGS_SECTION, PREVIEW_ENTRY, strPages);
    }
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName) {
    m_recentFileList.Add(lpszPathName);
}

// Takes ownership: the list holds the template by a smart pointer, so the caller must not delete
// it.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    m_arrTemplates.emplace_back(pTemplate);
}

CDocTemplate* CWinApp::GetFirstDocTemplate() const {
    return m_arrTemplates.empty() ? nullptr : m_arrTemplates.front().get();
}

void CWinApp::OnFileNew() {
    if (CDocTemplate* pTemplate = GetFirstDocTemplate())
        pTemplate->OpenDocumentFile(nullptr);
}

// m_bHelpUsed records that a help request succeeded, so HELP_QUIT reaches the help program only if
// this application opened it. Quitting reports no failure; other requests do.
void CWinApp::WinHelp(DWORD dwData, UINT nCmd) {
    const HWND hWndMain = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    if (nCmd == HELP_QUIT) {
        if (m_bHelpUsed)
            ::WinHelp(hWndMain, m_strHelpFilePath, HELP_QUIT, 0);
        m_bHelpUsed = FALSE;
        return;
    }
    if (::WinHelp(hWndMain, m_strHelpFilePath, nCmd, dwData))
        m_bHelpUsed = TRUE;
    else
        AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
}

void CWinApp::OnHelpIndex() {
    WinHelp(0, HELP_INDEX);
}

void CWinApp::OnFilePrintSetup() {
    CPrintDialog dlgSetup(TRUE);
    DoPrintDialog(&dlgSetup);
}

int CWinApp::DoPrintDialog(CPrintDialog* pPD) {
    return pPD->DoModal();
}

void CWinApp::OnHelpUsing() {
    WinHelp(0, HELP_HELPONHELP);
}

// Null both without a main window and when that window is no frame, so callers need a single test.
CFrameWnd* CWinApp::GetMainFrame() const {
    auto* pFrame = static_cast<CFrameWnd*>(m_pMainWnd);
    return pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? pFrame : nullptr;
}

// F1 in a dialog or a message box never gets here: the dialog manager takes it (AfxDlgProc).
void CWinApp::OnHelp() {
    if (CFrameWnd* pFrame = GetMainFrame())
        pFrame->OnHelp();
    else
        WinHelp(0, HELP_INDEX);
}

void CWinApp::OnContextHelp() {
    if (CFrameWnd* pFrame = GetMainFrame())
        pFrame->OnContextHelp();
}

void CWinApp::OnAppExit() {
    // WM_CLOSE, not direct destruction, lets the window's own close handling decide.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    CFrameWnd* pFrame = GetMainFrame();
    return pFrame && pFrame->PreTranslateMessage(pMsg);
}

BOOL CWinApp::PumpMessage() {
    MSG msg;
    // GetMessage gives 0 for WM_QUIT and -1 for an error; both end the loop.
    if (GetMessage(&msg, nullptr, 0, 0) <= 0)
        return FALSE;
    // TRUE means the frame has consumed the message, which must then not be dispatched as well.
    if (!PreTranslateMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return TRUE;
}

// Idle work has two steps: count 0 updates the command items and asks for another call, count 1
// frees the temporary window objects and returns FALSE to stop.
BOOL CWinApp::OnIdle(LONG lCount) {
    if (lCount == 0) {
        if (CFrameWnd* pFrame = GetMainFrame())
            pFrame->OnIdleUpdateCmdUI();
        return TRUE;
    }
    CWnd::DeleteTempMap();
    return FALSE;
}

int CWinApp::Run() {
    for (;;) {
        MSG msg;
        // Peeking leaves the message queued for PumpMessage. On an empty queue OnIdle runs with 0
        // and 1, then PumpMessage blocks in GetMessage; a message arriving in between cuts the
        // idle work short.
        for (LONG lIdleCount = 0; !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);) {
            if (!OnIdle(lIdleCount++))
                break;
        }
        // Drains the queue before the idle count starts again at 0.
        do {
            if (!PumpMessage())
                return ExitInstance();
        } while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    return 0;
}

int AfxWinMain(int argc, char** argv) {
    if (!AfxGetApp())
        return 1;
    return ::RunWindowSystem(argc, argv, [] {
        CWinApp* pApp = AfxGetApp();
        // InitInstance may load the profile settings, so the names must be ready first.
        pApp->SetNamesFromModule(ModulePath());
        AfxRegisterDosDirListSource();
        // Without a main window there is nothing to run the loop for, even if InitInstance reports
        // success.
        if (!pApp->InitInstance() || !pApp->m_pMainWnd)
            return pApp->ExitInstance();
        return pApp->Run();
    });
}

void CWinApp::DoWaitCursor(int nCode) {
    if (nCode > 0)
        BeginWaitCursorShape();
    else
        EndCursorShape();
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) {
    return AfxMessageBox(lpszPrompt, nType, nIDPrompt);
}

void CWinApp::ReportSaveLoadMessage(LPCSTR lpszText, UINT nIDHelp) {
    DoMessageBox(lpszText, MB_OK | MB_ICONEXCLAMATION, nIDHelp);
}
