// The help engine's side of WinHelp, against a stand-in for Qt Assistant found on PATH that
// writes down how it was started and every remote-control command it reads.
#include "win/Help.h"

#include "support/TempTree.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

// An upper limit only: a wait ends as soon as its condition holds, so passing tests do not take
// this long.
constexpr int WATCHDOG_MS = 20000;

class HelpEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string strEngine = m_tree.Path("bin/assistant");
        m_tree.MakeFile("bin/assistant");
        std::ofstream(strEngine) << "#!/bin/sh\n"
                                    "echo \"start $*\" >> \"$HELP_ENGINE_LOG\"\n"
                                    "case \"$2\" in *missing*)\n"
                                    "  echo \"The collection file '$2' does not exist.\" >&2\n"
                                    "  printf '\\nUsage: assistant [Options]\\n' >&2\n"
                                    "  exit 1;;\n"
                                    "esac\n"
                                    "while read -r line; do echo \"$line\" >> "
                                    "\"$HELP_ENGINE_LOG\"; done\n";
        ::chmod(strEngine.c_str(), 0755);
        m_strLog = m_tree.Path("engine.log");
        m_strOldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (m_tree.Path("bin") + ":" + m_strOldPath).c_str(), 1);
        setenv("HELP_ENGINE_LOG", m_strLog.c_str(), 1);
        // Where the engine keeps its cache, which it has made by the time of a second start.
        setenv("XDG_DATA_HOME", m_tree.Path("data").c_str(), 1);
        m_tree.MakeDir("data/Twinscan/help");
    }
    void TearDown() override {
        setenv("PATH", m_strOldPath.c_str(), 1);
        unsetenv("HELP_ENGINE_LOG");
        unsetenv("XDG_DATA_HOME");
    }
    QStringList Log() const {
        QFile file(QString::fromStdString(m_strLog));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // The engine writes on its own time: wait for it, the watchdog ending a wait that fails.
    QStringList LogOf(int nLines) const {
        EXPECT_TRUE(QTest::qWaitFor([&] { return Log().size() >= nLines; }, WATCHDOG_MS))
            << "the engine wrote " << Log().size() << " lines, not " << nLines;
        return Log();
    }
    std::string File(const char* pszName) const { return m_tree.Path(pszName); }

    CTempTree m_tree;
    std::string m_strLog;
    std::string m_strOldPath;
};

TEST_F(HelpEngineTest, OneEnginePerHelpFileTakesEveryRequestUntilItIsQuit) {
    const std::string strA = File("a.HLP");
    const std::string strB = File("b.HLP");
    EXPECT_TRUE(WinHelp(nullptr, strA.c_str(), HELP_CONTEXT, 0x18001));
    EXPECT_TRUE(WinHelp(nullptr, strA.c_str(), HELP_CONTEXT, 0x5E801));
    EXPECT_TRUE(WinHelp(nullptr, strA.c_str(), HELP_INDEX, 0));
    EXPECT_TRUE(WinHelp(nullptr, strA.c_str(), HELP_HELPONHELP, 0));
    const QString strStartA =
        QString::fromStdString("start -collectionFile " + strA + " -enableRemoteControl");
    EXPECT_EQ(LogOf(6), QStringList({strStartA, "activateIdentifier 0x18001",
                                     "activateIdentifier 0x5E801", "activateIdentifier contents",
                                     "show index", "activateIdentifier helponhelp"}));

    EXPECT_TRUE(WinHelp(nullptr, strB.c_str(), HELP_CONTEXT, 0x20002));
    EXPECT_EQ(LogOf(8).mid(6), QStringList({QString::fromStdString("start -collectionFile " + strB +
                                                                   " -enableRemoteControl"),
                                            "activateIdentifier 0x20002"}))
        << "another help file has an engine of its own";

    // After HELP_QUIT, the next request needs a new engine.
    EXPECT_TRUE(WinHelp(nullptr, strA.c_str(), HELP_QUIT, 0));
    EXPECT_TRUE(WinHelp(nullptr, strA.c_str(), HELP_CONTEXT, 0x20002));
    EXPECT_EQ(LogOf(10).mid(8), QStringList({strStartA, "activateIdentifier 0x20002"}));
    WinHelp(nullptr, strA.c_str(), HELP_QUIT, 0);
    WinHelp(nullptr, strB.c_str(), HELP_QUIT, 0);
}

// Its own first size leaves a topic too narrow beside the side bar.
TEST_F(HelpEngineTest, TheFirstEngineOpensWideEnoughToReadATopicOnTheScreen) {
    ASSERT_TRUE(QDir(QString::fromStdString(m_tree.Path("data"))).removeRecursively());
    const std::string strHelp = File("a.HLP");
    EXPECT_TRUE(WinHelp(nullptr, strHelp.c_str(), HELP_CONTEXT, 0x18001));
    const QStringList arrStart = LogOf(1).first().split(' ');
    WinHelp(nullptr, strHelp.c_str(), HELP_QUIT, 0);
    ASSERT_EQ(arrStart.size(), 6) << arrStart.join(' ').toStdString();
    EXPECT_EQ(arrStart[4], "-geometry");
    const QStringList arrPlace = arrStart[5].split(QRegularExpression("[x+]"));
    ASSERT_EQ(arrPlace.size(), 4);
    const QRect rcScreen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect rcHelp(arrPlace[2].toInt(), arrPlace[3].toInt(), arrPlace[0].toInt(),
                       arrPlace[1].toInt());
    EXPECT_TRUE(rcScreen.contains(rcHelp)) << "it lies on the screen";
    EXPECT_GE(rcHelp.width(), std::min(800, rcScreen.width() * 3 / 4));
}

// A new engine would take the remote command before it lays out its side bar, and undo it.
TEST_F(HelpEngineTest, TheIndexShowsTheKeywordsBesideTheContentsTopic) {
    const std::string strHelp = File("a.HLP");
    EXPECT_TRUE(WinHelp(nullptr, strHelp.c_str(), HELP_INDEX, 0));
    EXPECT_TRUE(WinHelp(nullptr, strHelp.c_str(), HELP_INDEX, 0));
    EXPECT_EQ(LogOf(5),
              QStringList({QString::fromStdString("start -collectionFile " + strHelp +
                                                  " -enableRemoteControl -activate index"),
                           "activateIdentifier contents", "show index",
                           "activateIdentifier contents", "show index"}));
    WinHelp(nullptr, strHelp.c_str(), HELP_QUIT, 0);
}

TEST_F(HelpEngineTest, TheEnginesOwnMessageNamesAHelpFileItRefuses) {
    const std::string strMissing = File("missing.HLP");
    EXPECT_TRUE(WinHelp(nullptr, strMissing.c_str(), HELP_CONTEXT, 0x20002))
        << "the engine started; what it then says is its own affair";
    QMessageBox* pBox = nullptr;
    // The refusal comes from another process after WinHelp has returned, so the box is looked for
    // repeatedly while events are handled.
    const bool bShown = QTest::qWaitFor(
        [&] {
            for (QWidget* pWidget : QApplication::topLevelWidgets()) {
                pBox = qobject_cast<QMessageBox*>(pWidget);
                if (pBox && pBox->isVisible())
                    return true;
            }
            // The loop may have ended on a message box that is hidden, and the checks below must
            // not take that one.
            pBox = nullptr;
            return false;
        },
        WATCHDOG_MS);
    ASSERT_TRUE(bShown && pBox) << "no message from the engine";
    EXPECT_EQ(pBox->windowTitle(), "Qt Assistant");
    EXPECT_EQ(pBox->text(),
              QString::fromStdString("The collection file '" + strMissing + "' does not exist."));
    // Closed so that the box does not stay open for later tests.
    pBox->close();
}

} // namespace
