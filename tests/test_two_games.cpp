// SPDX-License-Identifier: MIT
// Real processes: two games saving into one score file, each keeping the other's results,
// and the installed program ended by a termination signal, saving as its close box would.
//
// Run with "--peli", this program is one game that takes its moves from its standard input,
// one line each, and answers each on its standard output:
//   nimi <name> <taps>  a series of <taps> ends and the name is entered     -> "ok"
//   taso <n>            the level is set in the settings window, closed     -> "ok"
//   sulje               the main window is closed; the game ends
// It says "valmis" once its windows are made, and "viesti <text>" for each message box.
#include "FileBytes.h"
#include "TestAccess.h"
#include "TestSupport.h"

#include "core/ScoreCodec.h"
#include "core/ScoreFile.h"
#include "platform/Application.h"
#include "windows/HurjaPomppeli.h"
#include "windows/PomppeliAsetus.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 20000;

// ---- The game in a process of its own

void Answer(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void Command(const QStringList& words) {
    TfrmPomppeli& paa = *frmPomppeli;
    if (words.value(0) == QLatin1String("nimi") && words.size() == 3) {
        QTest::mouseClick(paa.btnUusiPeli, Qt::LeftButton);
        pelikulku::TestAccess::Pisteet(paa.Kulku) = words[2].toInt();
        QTest::mouseClick(paa.btnUusiPeli, Qt::LeftButton);
        frmNewscore->edNimi->setText(words[1]);
        QTest::mouseClick(frmNewscore->btnOk, Qt::LeftButton);
        Answer(QStringLiteral("ok"));
    } else if (words.value(0) == QLatin1String("taso") && words.size() == 2) {
        QTest::mouseClick(paa.btnAsetus, Qt::LeftButton);
        frmAsetus->scrlTaso->SetPosition(words[1].toInt());
        QTest::mouseClick(frmAsetus->btnOk, Qt::LeftButton);
        Answer(QStringLiteral("ok"));
    } else {
        paa.close();
    }
}

int Game(int argc, char** argv) {
    TApplication application(argc, argv);
    LuoIkkunat(application);
    MessageBoxCloser boxes;
    boxes.onBox = [](QMessageBox* box) { Answer(QStringLiteral("viesti ") + box->text()); };
    QByteArray input;
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, [&input, &commands] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) { // the test is gone
            commands.setEnabled(false);
            frmPomppeli->close();
            return;
        }
        input.append(buffer, static_cast<int>(got));
        for (int end; (end = input.indexOf('\n')) >= 0;) {
            const QString line = QString::fromUtf8(input.left(end));
            input.remove(0, end + 1);
            Command(line.split(QLatin1Char(' ')));
        }
    });
    frmPomppeli->Show();
    Answer(QStringLiteral("valmis"));
    const int code = application.exec();
    application.DestroyForms();
    return code;
}

// ---- The test's side

class GameProcess {
public:
    GameProcess() {
        process_.setProgram(QCoreApplication::applicationFilePath());
        process_.setArguments({QStringLiteral("--peli")});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
    }
    ~GameProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kTimeoutMs);
        }
    }

    // The next line that the game says; empty when none comes in time.
    QString Line() {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(kTimeoutMs))
                return {};
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    QString Say(const QString& command) {
        process_.write((command + QLatin1Char('\n')).toUtf8());
        return Line();
    }

    // Closes the game and returns its exit code, -1 when it did not end normally.
    int Close() {
        process_.write("sulje\n");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(kTimeoutMs) || process_.exitStatus() != QProcess::NormalExit)
            return -1;
        rest_ = QString::fromUtf8(process_.readAll()).trimmed();
        return process_.exitCode();
    }

    // What the game said after its last answer (message boxes).
    QString rest_;

private:
    QProcess process_;
};

std::string NameOf(const score::NameBuffer& buffer) {
    return reinterpret_cast<const char*>(buffer.data());
}

TEST(TwoGames, EachKeepsTheOthersEntriesAndSettingsWhicheverClosesLast) {
    ScratchDirectory scratch;
    GameProcess a;
    GameProcess b;
    ASSERT_EQ(a.Line(), "valmis");
    ASSERT_EQ(b.Line(), "valmis");

    EXPECT_EQ(a.Say(QStringLiteral("nimi AAAA 900")), "ok");
    EXPECT_EQ(b.Say(QStringLiteral("nimi BBBB 850")), "ok");
    EXPECT_EQ(a.Say(QStringLiteral("taso 123")), "ok");
    EXPECT_EQ(a.Close(), 0);
    EXPECT_EQ(a.rest_, "");
    EXPECT_EQ(b.Close(), 0) << "B closes last, with the table and the settings it started from";
    EXPECT_EQ(b.rest_, "");

    const auto bytes = ReadWholeFile(scratch.scoreFile().toStdString());
    ASSERT_TRUE(bytes);
    score::ScoreTable table;
    score::GameSettings settings;
    score::ParseScoreFile(*bytes, table, settings);
    int aaaa = 0, bbbb = 0;
    for (int i = 0; i < score::kRows; ++i) {
        aaaa += NameOf(table.names[i]) == "AAAA" && table.scores[i] == 900;
        bbbb += NameOf(table.names[i]) == "BBBB" && table.scores[i] == 850;
    }
    EXPECT_EQ(aaaa, 1);
    EXPECT_EQ(bbbb, 1);
    EXPECT_EQ(table.scores[0], 900);
    EXPECT_EQ(table.scores[1], 850);
    EXPECT_EQ(settings.Taso, 123) << "B did not change the level, so A's stays";
}

// The installed program, started from a folder with a score file of an earlier version whose
// settings were edited by hand. The game copies it into its data folder at start; its close
// writes it again in the program's own form, which tells that the close saved.
class SignalToTheProgram : public testing::TestWithParam<int> {};

// Starts the built program in `scratch`, whose folder holds an old score file of `bytes`, and
// waits until the program has copied it into its data folder: the copy is made once the
// program has taken over the termination signals.
void StartWithOldFile(QProcess& program, const ScratchDirectory& scratch,
                      const std::string& bytes) {
    {
        QFile old(scratch.file(QStringLiteral("Pomppeli.scr")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    program.setProgram(QStringLiteral(POMPPELI_PROGRAM));
    program.setWorkingDirectory(scratch.path());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start();
    ASSERT_TRUE(program.waitForStarted(kTimeoutMs));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFileInfo::exists(scratch.scoreFile()); }, kTimeoutMs));
}

TEST_P(SignalToTheProgram, EndsItWithZeroAfterTheSaveOfItsClose) {
    ScratchDirectory scratch;
    const EarlierFile earlier = EarlierVersionsFile();
    const std::string& canonical = earlier.canonical;
    const std::string& edited = earlier.edited;
    QProcess program;
    ASSERT_NO_FATAL_FAILURE(StartWithOldFile(program, scratch, edited));
    EXPECT_EQ(ReadWholeFile(scratch.scoreFile().toStdString()), edited);

    ::kill(static_cast<pid_t>(program.processId()), GetParam());
    ASSERT_TRUE(program.waitForFinished(kTimeoutMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(ReadWholeFile(scratch.scoreFile().toStdString()), canonical);
}

// The save of the close that a signal began fails (the score file has turned into a folder),
// so the program shows its failure message, and nobody is there to answer it. Further signals,
// whenever they come (while the save runs, while the message is open, while the program
// ends), end it with 0. That a signal closes the message at once, without its own time limit,
// test_tulostiedosto holds in one process, where the order of the steps is the test's.
TEST_P(SignalToTheProgram, WhoseSaveFailsIsEndedByTheNextSignal) {
    ScratchDirectory scratch;
    QProcess program;
    ASSERT_NO_FATAL_FAILURE(
        StartWithOldFile(program, scratch, score::WriteScoreFile({}, {0, 60, 3, 60})));
    ASSERT_TRUE(QFile::remove(scratch.scoreFile()));
    ASSERT_TRUE(QDir().mkpath(scratch.scoreFile() + QStringLiteral("/muuta")));

    const auto pid = static_cast<pid_t>(program.processId());
    ::kill(pid, GetParam());
    // Signals that come close together count as one, so one is sent every fifth of a second
    // until the program ends.
    for (int sent = 1; sent < kTimeoutMs / 200 && !program.waitForFinished(200); ++sent)
        ::kill(pid, GetParam());
    ASSERT_EQ(program.state(), QProcess::NotRunning) << "the failure message waited for a player";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(QFileInfo(scratch.scoreFile()).isDir()) << "left as it was";
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalToTheProgram, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         SignalTestName);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::string(argv[1]) == "--peli")
        return Game(argc, argv);
    KeepAwayFromThePlayersFolders();
    testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
