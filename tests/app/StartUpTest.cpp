// Start-up as the user meets it when something is missing: no display, a document that cannot
// be made. The real executable runs where the display is concerned.
#include "afx/ScrollView.h"
#include "afx/SingleDocTemplate.h"
#include "afx/WinApp.h"
#include "doc/TwinlyDoc.h"
#include "frame/MainFrame.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "support/ModalDriver.h"
#include "support/ShellCommand.h"
#include "view/TwinlyView.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the program without any display; Qt's own platform option among the arguments would
// start it offscreen (and it would run until the watchdog ends it) if Qt saw the arguments.
CCommandRun RunWithoutDisplay() {
    // The order of the redirections matters: standard error is first joined to the captured output
    // and only then is standard output dropped, so the count of lines below sees error text alone.
    // The other way round both would vanish. The timeout turns a program that keeps running into
    // status 124 after 60 seconds.
    const std::string strCommand = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                                   "timeout 60 '" TWINSCAN_EXE "' -platform offscreen -reverse "
                                   "2>&1 >/dev/null";
    return RunCommand(strCommand);
}

TEST(StartUpTest, WithoutADisplayOneLineSaysHowToStartOnAVirtualOne) {
    const CCommandRun run = RunWithoutDisplay();
    EXPECT_EQ(run.m_nExit, 1) << "not Qt's abort, not the watchdog's 124";
    EXPECT_EQ(std::count(run.m_strOut.begin(), run.m_strOut.end(), '\n'), 1) << run.m_strOut;
    EXPECT_NE(run.m_strOut.find("no display could be opened"), std::string::npos) << run.m_strOut;
    EXPECT_NE(run.m_strOut.find("xvfb-run"), std::string::npos) << run.m_strOut;
}

// The options a user tries first answer anywhere: no window system starts for them, and any
// other argument is still ignored.
TEST(StartUpTest, HelpAndVersionAnswerWithoutADisplay) {
    const struct {
        const char* m_pszArguments;
        const char* m_pszFirstLine;
    } arrRows[] = {
        {"--version", "twinscan " TWINSCAN_PROJECT_VERSION},
        {"--help", "usage: twinscan [--help | --version]"},
        {"-platform offscreen --help --version", "usage: twinscan [--help | --version]"},
        {"DUPS.TXT --version", "twinscan " TWINSCAN_PROJECT_VERSION},
    };
    for (const auto& row : arrRows) {
        const CCommandRun run = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                                           "timeout 60 '" TWINSCAN_EXE "' " +
                                           std::string(row.m_pszArguments) + " 2>&1");
        EXPECT_EQ(run.m_nExit, 0) << row.m_pszArguments;
        EXPECT_EQ(run.m_strOut.substr(0, run.m_strOut.find('\n')), row.m_pszFirstLine)
            << row.m_pszArguments;
    }
    const CCommandRun full =
        RunCommand("env -u DISPLAY '" TWINSCAN_EXE "' --version 2>&1 >/dev/full");
    EXPECT_EQ(full.m_nExit, 1) << "output that did not arrive is no success";
    EXPECT_NE(full.m_strOut.find("twinscan: standard output: "), std::string::npos)
        << full.m_strOut;
}

// An application that differs from row to row only in the two classes its single template is built
// from.
class CFailingApp : public CWinApp {
public:
    CFailingApp(CRuntimeClass* pDocClass, CRuntimeClass* pViewClass)
        : m_pDocClass(pDocClass), m_pViewClass(pViewClass) {}
    BOOL InitInstance() override {
        AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, m_pDocClass, RUNTIME_CLASS(CMainFrame),
                                              m_pViewClass));
        // What became of the new document is not looked at, and TRUE is returned either way, so
        // the test has to read m_pMainWnd to learn that no window came of it.
        OnFileNew();
        return TRUE;
    }

private:
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pViewClass;
};

TEST(StartUpTest, ADocumentFrameOrViewThatCannotBeMadeIsReported) {
    RegisterResourceModule(&ProgramResources());
    RegisterProgramImages();
    // The first row fails at the document itself. The second gets its document and fails one step
    // later, when the frame asks for its view.
    const struct {
        const char* m_pszName;
        CRuntimeClass* m_pDocClass;
        CRuntimeClass* m_pViewClass;
    } arrRows[] = {
        {"the document", RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CTwinlyView)},
        {"the view, and so the frame", RUNTIME_CLASS(CTwinlyDoc), RUNTIME_CLASS(CScrollView)},
    };
    for (const auto& row : arrRows) {
        SCOPED_TRACE(row.m_pszName);
        CFailingApp app(row.m_pDocClass, row.m_pViewClass);
        app.SetNamesFromModule("/opt/util/twinscan");
        QString strCaption;
        QStringList arrTexts;
        // The driver must stand ready before InitInstance, because the message box is modal and
        // the call does not return until Return has closed it. The step fills strCaption and
        // arrTexts by reference while the box is still open.
        CModalDriver driver({[&] {
            QWidget* pBox = QApplication::activeWindow();
            strCaption = pBox->windowTitle();
            // The box shows its icon as a label too, so a label with a pixmap is noted as "icon"
            // and both kinds can be looked up in one list.
            for (const QLabel* pLabel : pBox->findChildren<QLabel*>())
                arrTexts.push_back(pLabel->pixmap().isNull() ? pLabel->text() : "icon");
            PressKey(Qt::Key_Return);
        }});
        EXPECT_TRUE(app.InitInstance());
        EXPECT_TRUE(driver.StepsDone());
        EXPECT_EQ(strCaption.toStdString(), "Twinscan");
        EXPECT_TRUE(arrTexts.contains("Failed to create empty document."))
            << arrTexts.join('|').toStdString();
        EXPECT_TRUE(arrTexts.contains("icon")) << "the framework's exclamation mark";
        EXPECT_EQ(app.m_pMainWnd, nullptr) << "so the program ends at once";
    }
}

} // namespace
