// The application object: one per program, made before start-up. AfxWinMain starts the window
// system, derives the program's names from its executable (help file, profile file, title),
// runs InitInstance, then the message loop until the main window has gone, then ExitInstance.
//
// The loop translates each key through the main frame's accelerators before dispatching it;
// whenever the queue runs empty it does idle processing (the bars' items, the message pane,
// the caption) and then waits in the window system for input.
//
// It is the host of the program's documents (afx/DocumentHost.h): their Save As dialog, their
// messages and the wait cursor are its own.
#pragma once

#include "afx/CmdTarget.h"
#include "afx/DocumentHost.h"
#include "afx/RecentFileList.h"
#include "core/String.h"
#include "win/Gdi.h"
#include "win/Help.h"

#include <memory>
#include <vector>

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CPrintDialog;
class CWnd;

class CWinApp : public CCmdTarget, public CDocumentHost {
    DECLARE_DYNAMIC(CWinApp)
public:
    // lpszAppName nullptr: the title comes from string AFX_IDS_APP_TITLE, else the executable.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int Run();
    virtual BOOL OnIdle(LONG lCount);
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Takes and handles one message; FALSE when the loop is to end.
    BOOL PumpMessage();

    // Names from the executable's path; called by AfxWinMain, and by tests.
    void SetNamesFromModule(LPCSTR lpszModulePath);

    void SetDialogBkColor(COLORREF clrCtlBk = RGB(192, 192, 192),
                          COLORREF clrCtlText = RGB(0, 0, 0));
    // The recent-file list and the preview page count from the profile file.
    void LoadStdProfileSettings();
    // The application owns the template from here.
    void AddDocTemplate(CDocTemplate* pTemplate);
    CDocTemplate* GetFirstDocTemplate() const;
    void AddToRecentFileList(LPCSTR lpszPathName) override;
    const CString& GetRecentFile(int nIndex) const { return m_recentFileList[nIndex]; }

    // Reads the file into the document: the path is made a full one first, and a document
    // that has that path already is only activated. nullptr when it could not be read.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    // Runs the Open (bOpenFileDialog) or Save As dialog under the title of string nIDSTitle,
    // starting from fileName and leaving the chosen full path there; FALSE for Cancel.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                                  BOOL bOpenFileDialog, CDocTemplate* pTemplate);
    // A message box under the application's title.
    virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);
    // What the documents ask of their host: the wait cursor, the Save As dialog
    // (DoPromptFileName) and an exclamation box (DoMessageBox).
    void DoWaitCursor(int nCode) override;
    BOOL DoPromptSaveName(CString& strName, CDocTemplate* pTemplate) override;
    void ReportSaveLoadMessage(LPCSTR lpszText, UINT nIDHelp) override;

    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry,
                             LPCSTR lpszDefault = nullptr) const;
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) const;
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) const;

    CWnd* m_pMainWnd = nullptr;
    CString m_strAppName;      // the title of message boxes
    CString m_strExeName;      // the executable's title, without its extension
    CString m_strHelpFilePath; // beside the executable, extension .HLP
    CString m_strProfileName;  // the executable's title and .INI, in the Windows directory
    int m_nCmdShow;
    int m_nNumPreviewPages = 0;
    COLORREF m_crDialogBack;
    COLORREF m_crDialogText;

    static constexpr int MAX_RECENT_FILES = 4;

    // The framework's command handlers, for the program's message map to name.
    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();
    void OnHelpIndex();
    void OnHelpUsing();
    void OnHelp();
    void OnContextHelp();
    // The Print Setup dialog; what it chooses is what the next Print uses.
    void OnFilePrintSetup();
    // Runs the Print or Print Setup dialog of the print command: IDOK or IDCANCEL.
    virtual int DoPrintDialog(CPrintDialog* pPD);
    // Hands a request to the help engine with the program's help file; reports a failure.
    // HELP_QUIT, which the main frame sends when it goes, closes the help window if a request
    // of this run got through.
    void WinHelp(DWORD dwData, UINT nCmd = HELP_CONTEXT);

protected:
    DECLARE_MESSAGE_MAP()

    // Writes the recent-file list and a page count other than 0 to the profile.
    void SaveStdProfileSettings() const;

    // The main window when it is a frame, else nullptr.
    CFrameWnd* GetMainFrame() const;

    std::vector<std::unique_ptr<CDocTemplate>> m_arrTemplates;
    BOOL m_bHelpUsed = FALSE;
    CRecentFileList m_recentFileList;
    LPCSTR m_lpszAppNameGiven;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The program's main: the application object must exist by then.
int AfxWinMain(int argc, char** argv);
