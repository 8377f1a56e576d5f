// SPDX-License-Identifier: MIT
// Where the game keeps its score file and when it saves it: the player's data folder, an old
// file of the working folder brought in once, a save at each name entered and each change of
// the settings, merged with what another game saved meanwhile, and the close that a
// termination signal makes.
#include "FileBytes.h"
#include "TestSupport.h"

#include "core/ScoreCodec.h"
#include "core/ScoreFile.h"
#include "platform/Application.h"
#include "platform/Colors.h"
#include "platform/Signals.h"
#include "windows/frmScores.h"
#include "windows/PomppeliAsetus.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"
#include "windows/Tulostiedosto.h"

#include <gtest/gtest.h>
#include <optional>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kEiTallennu =
    QStringLiteral("Mikähän lienee syynä, mutta Pomppeli.SCR ei tallennu...");

std::string ReadFile(const QString& path) {
    return ReadWholeFile(QFile::encodeName(path).toStdString()).value_or("");
}

bool WriteFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
}

score::NameBuffer Nimi(const std::string& text) {
    score::NameBuffer buffer{};
    std::copy(text.begin(), text.end(), buffer.begin());
    return buffer;
}

// A table of "<prefix>0" ... "<prefix>9", scores 1000 down in steps of 100.
score::ScoreTable Table(const std::string& prefix) {
    score::ScoreTable table;
    for (int i = 0; i < score::kRows; ++i) {
        table.names[i] = Nimi(prefix + std::to_string(i));
        table.scores[i] = 1000 - 100 * i;
    }
    return table;
}

struct OnDisk {
    score::ScoreTable table;
    score::GameSettings settings;
};

std::optional<OnDisk> Parse(const std::string& bytes) {
    if (bytes.empty())
        return std::nullopt;
    OnDisk disk;
    score::ParseScoreFile(bytes, disk.table, disk.settings);
    return disk;
}

std::string NameOf(const score::NameBuffer& buffer) {
    return reinterpret_cast<const char*>(buffer.data());
}

class ScoreFileOfThePlayer : public testing::Test {
protected:
    TfrmPomppeli& main() { return *frmPomppeli; }

    void Start() {
        windows_.emplace();
        main().Show();
    }

    // Ends the program by the close box, as the player would.
    int Close() {
        QTimer::singleShot(0, [] { frmPomppeli->close(); });
        return TheApplication().exec();
    }

    // A series that scores `taps` ends, and the player enters `name` for it.
    void EnterName(std::int32_t taps, const QString& name) {
        QTest::mouseClick(main().btnUusiPeli, Qt::LeftButton);
        main().Pisteet = taps;
        QTest::mouseClick(main().btnUusiPeli, Qt::LeftButton);
        ASSERT_TRUE(frmNewscore->isVisible()) << taps << " does not enter";
        frmNewscore->edNimi->setText(name);
        QTest::mouseClick(frmNewscore->btnOk, Qt::LeftButton);
    }

    void PutOnDisk(const score::ScoreTable& table, const score::GameSettings& settings) {
        ASSERT_TRUE(QDir().mkpath(scratch_.dataFolder()));
        ASSERT_TRUE(WriteFile(scratch_.scoreFile(), score::WriteScoreFile(table, settings)));
    }

    std::optional<OnDisk> Disk() { return Parse(ReadFile(scratch_.scoreFile())); }

    ScratchDirectory scratch_;
    MessageBoxCloser boxes_;
    std::optional<WindowSet> windows_;
};

// ---- Where

TEST_F(ScoreFileOfThePlayer, TheDataFolderIsHurjapomppeliInXdgDataHomeOrInHome) {
    Start();
    EXPECT_EQ(tulostiedosto::Kansio(), scratch_.dataFolder());
    EXPECT_EQ(tulostiedosto::Polku(), scratch_.scoreFile());
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(tulostiedosto::Kansio(), scratch_.file("home/.local/share/hurjapomppeli"));
}

TEST_F(ScoreFileOfThePlayer, TheFolderIsMadeAtTheFirstSaveAndTheWorkingFolderStaysEmpty) {
    Start();
    EXPECT_FALSE(QFileInfo::exists(scratch_.dataFolder())) << "nothing is made at the start";
    EXPECT_EQ(Close(), 0);
    EXPECT_EQ(boxes_.texts, QStringList());
    EXPECT_TRUE(QFileInfo(scratch_.scoreFile()).isFile());
    EXPECT_FALSE(QFileInfo::exists(scratch_.file("Pomppeli.scr")));
    EXPECT_FALSE(QFileInfo::exists(scratch_.scoreFile() + ".lock")) << "the lock is let go";
}

TEST_F(ScoreFileOfThePlayer, AnOldFileOfTheWorkingFolderIsCopiedInOnceAndLeftWhereItWas) {
    const std::string old = score::WriteScoreFile(Table("Vanha"), {1, 77, 4, 33});
    ASSERT_TRUE(WriteFile(scratch_.file("Pomppeli.scr"), old));
    ASSERT_EQ(::chmod(QFile::encodeName(scratch_.file("Pomppeli.scr")).constData(), 0600), 0);
    Start();
    EXPECT_EQ(NameOf(*main().ParhaatNimet[0]), "Vanha0");
    EXPECT_EQ(main().Taso, 33);
    EXPECT_EQ(ReadFile(scratch_.scoreFile()), old) << "copied byte for byte";
    EXPECT_EQ(QFileInfo(scratch_.scoreFile()).permissions() & 0x0FFF,
              QFileInfo(scratch_.file("Pomppeli.scr")).permissions() & 0x0FFF)
        << "no more readable than the old file";
    EXPECT_EQ(ReadFile(scratch_.file("Pomppeli.scr")), old) << "the old file stays";
    EXPECT_EQ(Close(), 0);
    windows_.reset();

    // Another old file in the working folder changes nothing any more.
    ASSERT_TRUE(WriteFile(scratch_.file("Pomppeli.scr"),
                          score::WriteScoreFile(Table("Toinen"), {0, 60, 3, 60})));
    Start();
    EXPECT_EQ(NameOf(*main().ParhaatNimet[0]), "Vanha0");
    EXPECT_EQ(Close(), 0);
}

// ---- What is read

// Something that is not a score file stands under its name: the game starts at once with the
// default table, and its close leaves the thing as it was and tells that the save failed.
struct NotAScoreFile {
    const char* name;
    std::function<void(const QString& path)> make;
};

void PrintTo(const NotAScoreFile& c, std::ostream* out) {
    *out << c.name;
}

class SomethingElseUnderTheName : public ScoreFileOfThePlayer,
                                  public testing::WithParamInterface<NotAScoreFile> {};

TEST_P(SomethingElseUnderTheName, StartsWithTheDefaultsAndIsNotReplaced) {
    ASSERT_TRUE(QDir().mkpath(scratch_.dataFolder()));
    GetParam().make(scratch_.scoreFile());
    ASSERT_FALSE(HasFailure());
    const QFileInfo before(scratch_.scoreFile());
    Start();
    for (int i = 0; i < score::kRows; ++i)
        EXPECT_EQ(main().ParhaatPisteet[i], 800 - 85 * i) << "the default table";
    EXPECT_EQ(main().Taso, 60);
    EXPECT_EQ(Close(), 0);
    EXPECT_EQ(boxes_.texts, QStringList{kEiTallennu});
    const QFileInfo after(scratch_.scoreFile());
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_EQ(after.isFile(), before.isFile());
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(QDir(scratch_.dataFolder())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Pomppeli.scr")});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SomethingElseUnderTheName,
    testing::Values(NotAScoreFile{"Fifo",
                                  [](const QString& path) {
                                      ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644),
                                                0);
                                  }},
                    NotAScoreFile{"LinkToDevZero",
                                  [](const QString& path) {
                                      ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
                                  }},
                    NotAScoreFile{"SparseFileOf2GB",
                                  [](const QString& path) {
                                      QFile file(path);
                                      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                      ASSERT_TRUE(file.resize(2LL << 30));
                                  }},
                    NotAScoreFile{"Folder",
                                  [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }}),
    [](const testing::TestParamInfo<NotAScoreFile>& info) { return std::string(info.param.name); });

// ---- When

TEST_F(ScoreFileOfThePlayer, ANameEnteredIsSavedAtOnce) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    Start();
    EnterName(950, QStringLiteral("Uusi"));
    const auto disk = Disk();
    ASSERT_TRUE(disk);
    EXPECT_EQ(NameOf(disk->table.names[1]), "Uusi");
    EXPECT_EQ(disk->table.scores[1], 950);
    EXPECT_EQ(boxes_.texts, QStringList());
    EXPECT_EQ(Close(), 0);
}

TEST_F(ScoreFileOfThePlayer, TheSettingsAreSavedWhenTheirWindowClosesAfterAChange) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    Start();
    const std::string before = ReadFile(scratch_.scoreFile());

    QTest::mouseClick(main().btnAsetus, Qt::LeftButton);
    QTest::mouseClick(frmAsetus->btnOk, Qt::LeftButton);
    EXPECT_EQ(ReadFile(scratch_.scoreFile()), before) << "no change, no save";

    QTest::mouseClick(main().btnAsetus, Qt::LeftButton);
    frmAsetus->scrlTaso->SetPosition(120);
    EXPECT_EQ(Disk()->settings.Taso, 60) << "a change is saved when the window closes";
    frmAsetus->close(); // the close box
    EXPECT_EQ(Disk()->settings.Taso, 120);
    EXPECT_EQ(boxes_.texts, QStringList());
    EXPECT_EQ(Close(), 0);
}

TEST_F(ScoreFileOfThePlayer, AFailedSaveTellsThePlayerAndTheNextSaveStillBringsTheRow) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    Start();
    // The file turns unreadable: the save at OK may not replace it.
    ASSERT_TRUE(QFile::remove(scratch_.scoreFile()));
    ASSERT_TRUE(QDir().mkdir(scratch_.scoreFile()));
    EnterName(950, QStringLiteral("Uusi"));
    EXPECT_EQ(boxes_.texts, QStringList{kEiTallennu});
    EXPECT_TRUE(QFileInfo(scratch_.scoreFile()).isDir());

    ASSERT_TRUE(QDir().rmdir(scratch_.scoreFile()));
    PutOnDisk(Table("E"), {0, 60, 3, 60});
    EXPECT_EQ(Close(), 0);
    const auto disk = Disk();
    ASSERT_TRUE(disk);
    EXPECT_EQ(NameOf(disk->table.names[1]), "Uusi") << "the row waited for the next save";
    EXPECT_EQ(NameOf(disk->table.names[0]), "E0");
}

// ---- Merged with another game's saves

TEST_F(ScoreFileOfThePlayer, ASaveKeepsWhatAnotherGameSavedAndTheGameHoldsTheMerge) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    Start();
    QTest::mouseClick(main().btnHighscore, Qt::LeftButton);
    ASSERT_TRUE(frmHighscore->isVisible());

    // Meanwhile another game enters "Muu" at 850 and changes the level.
    score::ScoreTable other = Table("D");
    for (int i = score::kRows - 1; i > 2; --i) {
        other.names[i] = other.names[i - 1];
        other.scores[i] = other.scores[i - 1];
    }
    other.names[2] = Nimi("Muu");
    other.scores[2] = 850;
    PutOnDisk(other, {1, 60, 3, 200});

    EnterName(950, QStringLiteral("Oma"));
    const auto disk = Disk();
    ASSERT_TRUE(disk);
    const std::vector<std::string> expected = {"D0", "Oma", "D1", "Muu", "D2",
                                               "D3", "D4",  "D5", "D6",  "D7"};
    std::vector<std::string> onDisk, held;
    for (int i = 0; i < score::kRows; ++i) {
        onDisk.push_back(NameOf(disk->table.names[i]));
        held.push_back(NameOf(*main().ParhaatNimet[i]));
    }
    EXPECT_EQ(onDisk, expected);
    EXPECT_EQ(held, expected) << "this game holds the merged table";
    EXPECT_EQ(disk->settings.Taso, 200) << "this game did not change the level";
    EXPECT_EQ(main().Taso, 200);
    EXPECT_EQ(main().AikarajaPaalla, 1) << "nor the countdown";
    EXPECT_EQ(main().lblAika->FontColor(), ColorFromValue(clBlack));
    EXPECT_EQ(main().lblOtsake2->FontColor(), ColorFromValue(clBlack));

    EXPECT_TRUE(frmHighscore->isVisible());
    EXPECT_EQ(Close(), 0);
    EXPECT_EQ(boxes_.texts, QStringList());
}

TEST_F(ScoreFileOfThePlayer, AStaleLockOfAGameThatDiedIsTakenOver) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    Start();
    const QString lockPath = scratch_.scoreFile() + ".lock";
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile lock(lockPath);
        ::_exit(lock.tryLock(0) ? 0 : 1); // dies holding it
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(lockPath));

    EnterName(950, QStringLiteral("Uusi"));
    EXPECT_EQ(boxes_.texts, QStringList());
    EXPECT_EQ(NameOf(Disk()->table.names[1]), "Uusi");
    EXPECT_FALSE(QFileInfo::exists(lockPath));
    EXPECT_EQ(Close(), 0);
}

// ---- The close

TEST_F(ScoreFileOfThePlayer, ASecondCloseOfTheMainWindowDoesNotSaveAgain) {
    Start();
    EXPECT_EQ(Close(), 0);
    ASSERT_TRUE(QFile::remove(scratch_.scoreFile()));

    main().Close();
    QTest::mouseClick(main().btnUlos, Qt::LeftButton);
    main().close();
    ProcessEvents();
    EXPECT_FALSE(QFileInfo::exists(scratch_.scoreFile()));
    EXPECT_EQ(boxes_.texts, QStringList());
}

class TerminationSignal : public ScoreFileOfThePlayer, public testing::WithParamInterface<int> {
protected:
    // As the entry point installs it.
    TerminationSignals signals_{[] { frmPomppeli->close(); }};
};

TEST_P(TerminationSignal, ClosesTheMainWindowThroughTheEventLoopAndSaves) {
    Start();
    main().Taso = 99;
    bool closedInsideTheHandler = true;
    QTimer::singleShot(0, [this, &closedInsideTheHandler] {
        ::raise(GetParam());
        closedInsideTheHandler = main().ParhaatNimet[0] == nullptr;
    });
    EXPECT_EQ(TheApplication().exec(), 0);
    EXPECT_FALSE(closedInsideTheHandler);
    EXPECT_EQ(main().ParhaatNimet[0], nullptr) << "the close handler ran";
    EXPECT_EQ(Disk()->settings.Taso, 99);
}

TEST_P(TerminationSignal, ClosesTheMainWindowAlsoWhileAMessageBoxIsOpen) {
    Start();
    main().Taso = 99;
    QString openBox;
    boxes_.onBox = [this, &openBox](QMessageBox* box) {
        openBox = box->text();
        ::raise(GetParam());
        // The box stays open until the signal has closed the program.
        while (main().ParhaatNimet[0])
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    QTimer::singleShot(0, [this] { main().About(frmPomppeli); });
    EXPECT_EQ(TheApplication().exec(), 0);
    EXPECT_TRUE(openBox.startsWith(QStringLiteral("Hehkuvainen HurjaPomppeli -peli")));
    EXPECT_EQ(Disk()->settings.Taso, 99);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         SignalTestName);

} // namespace
