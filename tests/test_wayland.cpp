// SPDX-License-Identifier: MIT
// The built program on a Wayland desktop: a headless Weston compositor with a runtime folder of
// its own, the program started on it with Qt's Wayland platform, its main window shown, then
// ended by SIGTERM. It must end with 0, save its file as its close box would, and say nothing
// on its error output.
#include "FileBytes.h"
#include "TestSupport.h"

#include "core/ScoreCodec.h"
#include "core/ScoreFile.h"
#include "windows/HurjaPomppeli.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <string>
#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 20000;

// Weston 12 renamed its back ends: "headless" there, the module's file name before.
QString HeadlessBackEnd(const QString& weston) {
    QProcess version;
    version.start(weston, {QStringLiteral("--version")});
    if (!version.waitForFinished(kTimeoutMs))
        return {};
    const QRegularExpressionMatch major =
        QRegularExpression(QStringLiteral("weston (\\d+)\\."))
            .match(QString::fromUtf8(version.readAllStandardOutput()));
    if (!major.hasMatch())
        return {};
    return major.captured(1).toInt() >= 12 ? QStringLiteral("headless")
                                           : QStringLiteral("headless-backend.so");
}

// A Weston of its own on the headless back end, whose log holds every request of its
// clients; it ends with the object.
class HeadlessWeston {
public:
    explicit HeadlessWeston(const QString& runtimeFolder)
        : runtime_(runtimeFolder),
          socket_(QStringLiteral("hurjapomppeli-test-%1").arg(QCoreApplication::applicationPid())) {
    }

    ~HeadlessWeston() {
        if (weston_.state() == QProcess::NotRunning)
            return;
        weston_.terminate();
        if (!weston_.waitForFinished(kTimeoutMs)) {
            weston_.kill();
            weston_.waitForFinished(kTimeoutMs);
        }
    }

    // Empty when it runs and takes clients, otherwise what went wrong.
    std::string Start() {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty())
            return "no weston on the PATH (scripts/setup.sh installs it)";
        const QString backEnd = HeadlessBackEnd(weston);
        if (backEnd.isEmpty())
            return "weston --version does not name its version";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_);
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("DISPLAY"));
        weston_.setProcessEnvironment(environment);
        weston_.setProcessChannelMode(QProcess::MergedChannels);
        weston_.setStandardOutputFile(runtime_ + QStringLiteral("/weston.out"));
        weston_.start(weston,
                      {QStringLiteral("--backend=") + backEnd,
                       QStringLiteral("--socket=") + socket_, QStringLiteral("--no-config"),
                       QStringLiteral("--idle-time=0"), QStringLiteral("--logger-scopes=log,proto"),
                       QStringLiteral("--log=") + LogPath()});
        if (!weston_.waitForStarted(kTimeoutMs))
            return "weston does not start";
        const bool listening = QTest::qWaitFor(
            [this] {
                return QFileInfo(runtime_ + QLatin1Char('/') + socket_).exists() ||
                       weston_.state() == QProcess::NotRunning;
            },
            kTimeoutMs);
        if (!listening || weston_.state() == QProcess::NotRunning)
            return "weston opens no socket: " + Log();
        return {};
    }

    const QString& Socket() const { return socket_; }

    // True once a client has titled a top-level window `title` and has then attached a buffer
    // to a surface: the window is on the screen. Weston's protocol log names a client by its
    // address, and newer versions add its process id.
    bool HasShownWindowTitled(const QString& title) const {
        const QString log = QString::fromStdString(Log());
        const QString pid = QStringLiteral("(?: \\(PID \\d+\\))?");
        const QRegularExpressionMatch titled =
            QRegularExpression(QStringLiteral("client (0x[0-9a-f]+)") + pid +
                               QStringLiteral(" rq xdg_toplevel@\\d+\\.set_title\\(\"") +
                               QRegularExpression::escape(title) + QStringLiteral("\"\\)"))
                .match(log);
        if (!titled.hasMatch())
            return false;
        return QRegularExpression(QStringLiteral("client ") + titled.captured(1) + pid +
                                  QStringLiteral(" rq wl_surface@\\d+\\.attach\\(wl_buffer@"))
            .match(log, titled.capturedEnd())
            .hasMatch();
    }

    // Its log, then what it wrote on its own output.
    std::string Log() const {
        std::string text;
        for (const QString& path : {LogPath(), runtime_ + QStringLiteral("/weston.out")}) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                text += file.readAll().toStdString();
        }
        return text;
    }

private:
    QString LogPath() const { return runtime_ + QStringLiteral("/weston.log"); }

    QString runtime_;
    QString socket_;
    QProcess weston_;
};

// The program in a scratch home and data folder, whose score file is one of an earlier version
// with its level edited by hand: the close writes it in the program's own form, which tells
// that the close saved.
TEST(Wayland, ProgramShowsItsWindowAndSavesOnSigtermWithNothingOnItsErrorOutput) {
    ScratchDirectory scratch;
    QTemporaryDir runtime; // made with mode 0700, as the runtime folder must be
    ASSERT_TRUE(runtime.isValid());
    ASSERT_EQ(QFile::permissions(runtime.path()) & 0x0077, 0) << "the runtime folder is private";
    HeadlessWeston weston(runtime.path());
    const std::string started = weston.Start();
    ASSERT_EQ(started, "");

    const EarlierFile earlier = EarlierVersionsFile();
    const std::string& canonical = earlier.canonical;
    const std::string& edited = earlier.edited;
    ASSERT_TRUE(QDir().mkpath(scratch.dataFolder()));
    {
        QFile old(scratch.scoreFile());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(edited.data(), static_cast<qint64>(edited.size()));
    }

    QProcessEnvironment environment = ProgramEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), weston.Socket());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("HOME"), scratch.file(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), scratch.file(QStringLiteral("data")));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(scratch.path());
    program.start(QStringLiteral(POMPPELI_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(kTimeoutMs));

    const QString title = QString::fromUtf8(kOhjelmanNimi);
    const bool shown = QTest::qWaitFor(
        [&] {
            return weston.HasShownWindowTitled(title) || program.state() == QProcess::NotRunning;
        },
        kTimeoutMs);
    ASSERT_TRUE(shown && program.state() == QProcess::Running)
        << "the main window is not shown; the compositor's log:\n"
        << weston.Log() << "\nthe program's error output:\n"
        << program.readAllStandardError().toStdString();

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(kTimeoutMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardError().toStdString(), "");
    EXPECT_EQ(ReadWholeFile(scratch.scoreFile().toStdString()), canonical);
}

} // namespace

int main(int argc, char** argv) {
    KeepAwayFromThePlayersFolders();
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
