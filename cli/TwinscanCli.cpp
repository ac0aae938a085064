// twinscan-cli [--host-paths] [-0] [--save FILE] [DRIVE...]
//
// The search without a window: the same document, walk and list code as the program. A DRIVE
// is a letter of the drive table or letter=host-path; without any, every drive of the table is
// searched. The list's records go to standard output (ListRecords.h), the progress and the
// outcome to standard error, and with --save the saved-list file is written. Exit status: 0 for
// a completed search, 130 when Ctrl+C cancelled it (whenever it came: the list stops and nothing
// is saved), 1 when the list could not be written to standard output (nothing is saved then) or
// could not be saved, 2 for a bad argument.
#include "CliOptions.h"
#include "ListRecords.h"
#include "SaveGivingWay.h"
#include "TerminalProgress.h"
#include "afx/FrameworkStrings.h"
#include "afx/SaveLoadMessage.h"
#include "core/Exception.h"
#include "doc/TwinlyDoc.h"
#include "dos/DriveTable.h"
#include "dos/Find.h"
#include "engine/DirectoryWalk.h"
#include "engine/DriveSearch.h"
#include "engine/SearchLoss.h"
#include "res/Version.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_bInterrupted = 0;
// While the list goes to standard output, which may be a pipe no one reads any more (a pager
// left open): a write waiting there would never come back to see the flag, and nothing written
// so far needs undoing.
volatile std::sig_atomic_t g_bListing = 0;

constexpr int EXIT_CANCELLED = 130;

void OnInterrupt(int) {
    g_bInterrupted = 1;
    if (g_bListing)
        _exit(EXIT_CANCELLED);
    CSaveGivingWay::OnInterrupt();
}

// Where the walk's directories that could not be read, and the files it could not list, are
// named.
CTerminalProgress* g_pProgress = nullptr;

void SayLoss(const CSearchLoss& loss) {
    g_pProgress->Say("twinscan-cli: " + loss.GetText());
}

// Without this the walk would silently find less.
void OnUnreadDirectory(const char* pszDirectory, const char*, int nError) {
    SayLoss({CSearchLoss::unreadDirectory, pszDirectory, nError, {}});
}

// A file whose name has a twin that the list leaves out after all, for it has gone since the walk
// found it or cannot be examined: without this the list would silently hold fewer.
void OnLostFile(LPCSTR lpszPath, int nError) {
    SayLoss({CSearchLoss::lostFile, lpszPath, nError, {}});
}

// Output that did not arrive is no success, for a script least of all.
int OutputFailed(int nError) {
    std::fprintf(stderr, "twinscan-cli: standard output: %s\n", std::strerror(nError));
    return 1;
}

int Usage(const std::string& strWhy) {
    std::fprintf(stderr, "twinscan-cli: %s\n%.*sTry 'twinscan-cli --help' for more.\n",
                 strWhy.c_str(), static_cast<int>(std::strchr(CLI_USAGE, '\n') - CLI_USAGE + 1),
                 CLI_USAGE);
    return 2;
}

// The drive table as DosSetDriveTable takes it.
std::string TableText(const std::map<char, std::string>& mapRoots) {
    std::string strTable;
    for (const auto& [chDrive, strRoot] : mapRoots) {
        strTable += std::string(1, chDrive) + "=" + strRoot;
        std::string strLabel;
        if (DosGetVolumeLabel(chDrive, strLabel))
            strTable += "|" + strLabel;
        strTable += ";";
    }
    return strTable;
}

// The document saves as the program's does: the new list takes the target's place only
// once it is whole, so a failed or cancelled save leaves no file behind and an old one as it
// was. Its one message goes to standard error instead of a message box; a Ctrl+C that came
// while the list was written cancels the save without one.
class CCliDoc : public CTwinlyDoc {
public:
    void Serialize(CArchive& ar) override {
        CTwinlyDoc::Serialize(ar);
        if (g_bInterrupted)
            throw CArchiveException(CArchiveException::generic);
    }
    void ReportSaveLoadException(LPCSTR lpszPathName, const CException* pException, BOOL bSaving,
                                 UINT nIDPDefault) override {
        if (g_bInterrupted)
            return;
        const CSaveLoadMessage message =
            AfxGetSaveLoadMessage(pException, bSaving, lpszPathName, nIDPDefault);
        std::fprintf(stderr, "twinscan-cli: %s\n", static_cast<LPCSTR>(message.m_strText));
    }
};

// The document is not destroyed at exit: the process's memory goes back to the system at no
// cost, while releasing a million records one by one takes a tenth of a second. Under the
// address sanitizer it is, so that the leak checker finds every record released and reports
// only true leaks.
struct CDocumentAtExit {
    CDocumentAtExit() = default;
    CDocumentAtExit(const CDocumentAtExit&) = delete;
    CDocumentAtExit& operator=(const CDocumentAtExit&) = delete;
    ~CDocumentAtExit() {
#if defined(__SANITIZE_ADDRESS__)
        delete m_pDoc;
#endif
    }
    CCliDoc* m_pDoc = new CCliDoc;
};

int Save(CCliDoc& doc, const char* pszPath) {
    return CSaveGivingWay::Run(
        [&] {
            if (doc.OnSaveDocument(pszPath))
                return 0;
            return g_bInterrupted ? EXIT_CANCELLED : 1;
        },
        pszPath);
}

} // namespace

int main(int argc, char** argv) {
    // Before any thread starts: the threads that read ahead of the walk share one heap beside
    // the program's. Each would otherwise keep a heap of its own as large as the most it ever
    // held, which nothing else can use.
    mallopt(M_ARENA_MAX, 2);
    // The messages of a failed save are the framework's; the program's own strings name only
    // what the window shows.
    RegisterFrameworkStringTable(AfxFrameworkStrings());
    std::signal(SIGINT, OnInterrupt);
    // A caller may have handed Ctrl+C down blocked; the companion always answers it.
    sigset_t setInterrupt;
    sigemptyset(&setInterrupt);
    sigaddset(&setInterrupt, SIGINT);
    sigprocmask(SIG_UNBLOCK, &setInterrupt, nullptr);
    CCliOptions options;
    std::string strWhy;
    if (!options.Parse(argc, argv, strWhy))
        return Usage(strWhy);
    if (options.m_bHelp || options.m_bVersion) {
        const char* pszText = options.m_bHelp ? CLI_USAGE : "twinscan-cli " TWINSCAN_VERSION "\n";
        if (std::fputs(pszText, stdout) < 0 || std::fflush(stdout) != 0)
            return OutputFailed(errno);
        return 0;
    }
    DosSetDriveTable(TableText(options.m_mapRoots).c_str());

    CDocumentAtExit docHolder;
    CCliDoc& doc = *docHolder.m_pDoc;
    // In drive-letter order, as the Select Drives dialog gives them.
    for (const auto& [chDrive, strRoot] : options.m_mapRoots) {
        if (options.m_mapChosen.empty() || options.m_mapChosen.count(chDrive))
            doc.m_strDrives += CString(chDrive) + "\n";
    }
    CTerminalProgress progress(&doc, &g_bInterrupted);
    g_pProgress = &progress;
    doc.GetWalk().SetUnreadDirectoryHandler(OnUnreadDirectory);
    doc.m_mapNames.SetLostFileHandler(OnLostFile);
    doc.m_bSearching = TRUE;
    const BOOL bCompleted =
        CDriveSearch::WalkDrives(doc.m_strDrives, [&](const CString& strPattern) {
            return CDirectoryWalk::Scan(strPattern, &doc, &progress);
        });
    CDriveSearch::ReportOutcome(bCompleted, &doc, &progress);
    progress.Finish();
    doc.m_bSearching = FALSE;
    if (!bCompleted || g_bInterrupted)
        return EXIT_CANCELLED;
    const CRecordFormat format{options.m_bHostPaths, options.m_bNull};
    int nError = 0;
    g_bListing = 1;
    bool bWritten = !g_bInterrupted &&
                    WriteRecords(doc.m_listDuplicates, format, stdout, &g_bInterrupted, nError);
    if (bWritten && std::fflush(stdout) != 0) {
        bWritten = false;
        nError = errno;
    }
    g_bListing = 0;
    if (g_bInterrupted)
        return EXIT_CANCELLED;
    if (!bWritten)
        return OutputFailed(nError);
    return options.m_pszSave ? Save(doc, options.m_pszSave) : 0;
}
