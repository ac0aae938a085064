#include "win/Help.h"

#include "ProcessWindows.h"
#include "WindowHost.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <map>
#include <string>
#include <utility>

namespace {

WINHELPHOOK g_pfnHook = nullptr;

// How long an engine asked to close is given to keep its settings and end.
constexpr int QUIT_WAIT_MS = 3000;

// The running Assistant of each help file. A process leaves the map when it ends (the user
// closed its window, or HELP_QUIT), so the next request starts a new one.
std::map<std::string, QPointer<QProcess>>& Engines() {
    static std::map<std::string, QPointer<QProcess>> engines;
    return engines;
}

// Debian installs Assistant among Qt's own tools, which are not on PATH.
QString FindAssistant() {
    const QString strName = QStringLiteral("assistant");
    QString strOnPath = QStandardPaths::findExecutable(strName);
    if (!strOnPath.isEmpty())
        return strOnPath;
    return QStandardPaths::findExecutable(strName,
                                          {QLibraryInfo::path(QLibraryInfo::BinariesPath)});
}

// What Assistant says when it refuses to start: the first paragraph of its error output (the
// rest repeats its usage).
QString EngineMessage(QProcess* pProcess) {
    const QString strError = QString::fromLocal8Bit(pProcess->readAllStandardError()).trimmed();
    return strError.left(strError.indexOf(QStringLiteral("\n\n"))).trimmed();
}

void OnEngineFinished(const std::string& strHelp, QProcess* pProcess) {
    const bool bRefused =
        pProcess->exitStatus() == QProcess::NormalExit && pProcess->exitCode() != 0;
    const QString strMessage = bRefused ? EngineMessage(pProcess) : QString();
    auto it = Engines().find(strHelp);
    if (it != Engines().end() && it->second == pProcess)
        Engines().erase(it);
    pProcess->deleteLater();
    if (strMessage.isEmpty())
        return;
    // The engine's own box, beside the program's windows: it does not hold up the program.
    auto* pBox = new QMessageBox(QMessageBox::Warning, QStringLiteral("Qt Assistant"), strMessage);
    pBox->setAttribute(Qt::WA_DeleteOnClose);
    pBox->show();
}

// Assistant opens the first time at a size of its own, too narrow for a topic beside its side
// bar; later it opens as the user left it, which it keeps in its cache (the collection's
// cacheDirectory, under the user's data directory).
QStringList FirstGeometry() {
    const QString strCache = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/Twinscan/help");
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    if (QDir(strCache).exists() || !pScreen)
        return {};
    const QRect rcAvailable = pScreen->availableGeometry();
    const QSize size = QSize(960, 720).boundedTo(rcAvailable.size() * 0.8);
    const QPoint ptCorner = rcAvailable.center() - QPoint(size.width() / 2, size.height() / 2);
    return {QStringLiteral("-geometry"), QStringLiteral("%1x%2+%3+%4")
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(ptCorner.x())
                                             .arg(ptCorner.y())};
}

// A starting engine lays out its side bar after it has taken the first remote commands, undoing
// what they changed there: the side bar a request shows is asked for on the command line too.
QStringList SideBarOption(UINT uCommand) {
    return uCommand == HELP_INDEX
               ? QStringList{QStringLiteral("-activate"), QStringLiteral("index")}
               : QStringList{};
}

QProcess* StartEngine(const std::string& strHelp, const QStringList& arrOptions) {
    const QString strAssistant = FindAssistant();
    if (strAssistant.isEmpty())
        return nullptr;
    auto* pProcess = new QProcess(qApp);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's own warnings would bury Assistant's message about the help file.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.warning=false"));
    pProcess->setProcessEnvironment(environment);
    pProcess->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(pProcess, &QProcess::finished, pProcess,
                     [strHelp, pProcess] { OnEngineFinished(strHelp, pProcess); });
    pProcess->start(strAssistant,
                    QStringList{QStringLiteral("-collectionFile"), QString::fromStdString(strHelp),
                                QStringLiteral("-enableRemoteControl")} +
                        arrOptions + FirstGeometry());
    if (!pProcess->waitForStarted()) {
        delete pProcess;
        return nullptr;
    }
    Engines()[strHelp] = pProcess;
    return pProcess;
}

// Assistant keeps its window's size and place, with its other settings, only as its window
// closes, and its remote control has no command that ends it: its window is asked to close, as
// the user would close it, and it is given a moment to end. One that has no window on this
// display, or does not end in that time, is stopped.
void QuitEngine(QProcess* pProcess) {
    if (AskProcessWindowsToClose(pProcess->processId()) && pProcess->waitForFinished(QUIT_WAIT_MS))
        return;
    pProcess->terminate();
}

QByteArray RemoteCommand(UINT uCommand, DWORD dwData) {
    switch (uCommand) {
    case HELP_CONTEXT:
        return "activateIdentifier 0x" +
               QByteArray::number(dwData, 16).toUpper().rightJustified(5, '0') + '\n';
    case HELP_INDEX:
        // The contents topic beside the keyword index, rather than beside a contents tree
        // folded to its one top node.
        return "activateIdentifier contents\nshow index\n";
    case HELP_HELPONHELP:
        return "activateIdentifier helponhelp\n";
    default:
        return {};
    }
}

} // namespace

BOOL WinHelp(HWND, LPCSTR lpszHelp, UINT uCommand, DWORD dwData) {
    if (g_pfnHook)
        return g_pfnHook(lpszHelp, uCommand, dwData);
    const std::string strHelp = lpszHelp ? lpszHelp : "";
    auto it = Engines().find(strHelp);
    QProcess* pProcess = it != Engines().end() ? it->second.data() : nullptr;
    if (uCommand == HELP_QUIT) {
        if (pProcess) {
            Engines().erase(it);
            QuitEngine(pProcess);
        }
        return TRUE;
    }
    const QByteArray command = RemoteCommand(uCommand, dwData);
    if (command.isEmpty() || !HostHasGui())
        return FALSE;
    if (!pProcess || pProcess->state() != QProcess::Running)
        pProcess = StartEngine(strHelp, SideBarOption(uCommand));
    if (!pProcess)
        return FALSE;
    pProcess->write(command);
    return TRUE;
}

WINHELPHOOK SetWinHelpHook(WINHELPHOOK pfnHook) {
    return std::exchange(g_pfnHook, pfnHook);
}
