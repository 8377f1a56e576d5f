// SPDX-License-Identifier: MIT
// Where the game keeps its score file and when it saves it: the player's data folder, an old
// file of the working folder brought in once, a save at each name entered and each change of
// the settings, merged with what another game saved meanwhile, and the close that a
// termination signal makes.
#include "ChildStatus.h"
#include "FileBytes.h"
#include "TestAccess.h"
#include "TestSupport.h"
#include "Unprivileged.h"
#include "Viestit.h"

#include "core/Ennatys.h"
#include "core/ScoreCodec.h"
#include "core/ScoreFile.h"
#include "core/ScoreLock.h"
#include "platform/Application.h"
#include "platform/Colors.h"
#include "platform/Dialogs.h"
#include "platform/Signals.h"
#include "windows/frmScores.h"
#include "windows/HurjaPomppeli.h"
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

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <ostream>
#include <poll.h>
#include <pwd.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {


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

    // A series that scores `taps` ends, and its score waits in the name window.
    void ReachNameWindow(std::int32_t taps) {
        QTest::mouseClick(main().btnUusiPeli, Qt::LeftButton);
        pelikulku::TestAccess::Pisteet(main().Kulku) = taps;
        QTest::mouseClick(main().btnUusiPeli, Qt::LeftButton);
        ASSERT_TRUE(frmNewscore->isVisible()) << taps << " does not enter";
    }

    // A series that scores `taps` ends, and the player enters `name` for it.
    void EnterName(std::int32_t taps, const QString& name) {
        ASSERT_NO_FATAL_FAILURE(ReachNameWindow(taps));
        frmNewscore->edNimi->setText(name);
        QTest::mouseClick(frmNewscore->btnOk, Qt::LeftButton);
    }

    void PutOnDisk(const score::ScoreTable& table, const score::GameSettings& settings) {
        ASSERT_TRUE(QDir().mkpath(scratch_.dataFolder()));
        ASSERT_TRUE(WriteFile(scratch_.scoreFile(), score::WriteScoreFile(table, settings)));
    }

    std::optional<OnDisk> Disk() { return Parse(ReadFile(scratch_.scoreFile())); }

    // A folder takes the file's place, so that every save fails until it is gone again.
    void MakeTheSavesFail() {
        ASSERT_TRUE(QFile::remove(scratch_.scoreFile()));
        ASSERT_TRUE(QDir().mkdir(scratch_.scoreFile()));
    }
    void LetTheSavesThrough() { ASSERT_TRUE(QDir().rmdir(scratch_.scoreFile())); }

    // Lets the unprivileged user reach the data folder (AsUnprivilegedUser).
    void OpenTheWayToTheDataFolder() {
        for (const QString& folder : {scratch_.path(), scratch_.file("data")})
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    }

    // The save that a game makes of one new row, "Uusi" at 950, over the table "D" that it
    // holds, its settings unchanged; through `calls` where given.
    static tulostiedosto::SaveResult SaveUusi() {
        score::SaveSystemCalls system;
        return SaveUusi(system);
    }
    static tulostiedosto::SaveResult SaveUusi(score::SaveSystemCalls& calls) {
        const score::GameSettings settings{0, 60, 3, 60};
        return tulostiedosto::Save({Table("D"), settings},
                                   {{{Nimi("Uusi"), 950}}, settings, settings}, calls);
    }

    ScratchDirectory scratch_;
    MessageBoxCloser boxes_;
    std::optional<WindowSet> windows_;
};

// ---- Where

TEST_F(ScoreFileOfThePlayer, TheDataFolderIsHurjapomppeliInXdgDataHomeOrInHome) {
    Start();
    EXPECT_EQ(tulostiedosto::DataFolder(), scratch_.dataFolder());
    EXPECT_EQ(tulostiedosto::FilePath(), scratch_.scoreFile());
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(tulostiedosto::DataFolder(), scratch_.file("home/.local/share/hurjapomppeli"));
}

// The base-directory convention: a relative XDG_DATA_HOME is invalid and ignored, so the
// file does not depend on the folder the game is started in.
TEST_F(ScoreFileOfThePlayer, ARelativeXdgDataHomeIsIgnored) {
    Start();
    for (const char* relative : {"rel", "./data", "data/"}) {
        SCOPED_TRACE(relative);
        qputenv("XDG_DATA_HOME", relative);
        EXPECT_EQ(tulostiedosto::DataFolder(), scratch_.file("home/.local/share/hurjapomppeli"));
    }
    qputenv("XDG_DATA_HOME", "");
    EXPECT_EQ(tulostiedosto::DataFolder(), scratch_.file("home/.local/share/hurjapomppeli"));
}

// Without HOME the home folder is the one that the password database gives this user, not
// the root of the file system.
TEST_F(ScoreFileOfThePlayer, WithoutHomeNorXdgDataHomeTheHomeFolderComesFromThePasswordDatabase) {
    Start();
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    ASSERT_NE(user->pw_dir, nullptr);
    const QString expected =
        QFile::decodeName(user->pw_dir) + QStringLiteral("/.local/share/hurjapomppeli");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("HOME");
    EXPECT_EQ(tulostiedosto::DataFolder(), expected);
    qputenv("HOME", "");
    EXPECT_EQ(tulostiedosto::DataFolder(), expected);
    qputenv("HOME", "koti");
    EXPECT_EQ(tulostiedosto::DataFolder(), expected) << "a relative HOME names no folder either";
    // Back to the scratch folders before the windows go, so nothing reaches the real home.
    qputenv("HOME", QFile::encodeName(scratch_.file("home")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch_.file("data")));
}

// The folder that XDG_DATA_HOME names, byte for byte: a name that is not UTF-8 stays as it is,
// and ".." after a symbolic link is where the file system takes it, not where the text does.
TEST_F(ScoreFileOfThePlayer, TheDataFolderIsTheOneThatTheEnvironmentsBytesName) {
    const std::string scratch = QFile::encodeName(scratch_.path()).toStdString();
    ASSERT_EQ(::mkdir((scratch + "/syva").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((scratch + "/syva/alla").c_str(), 0700), 0);
    ASSERT_EQ(::symlink((scratch + "/syva/alla").c_str(), (scratch + "/linkki").c_str()), 0);
    const struct {
        std::string xdgDataHome;
        std::string folderMade;
    } cases[] = {
        {scratch + "/caf\xe9", scratch + "/caf\xe9/hurjapomppeli"},
        {scratch + "/linkki/..", scratch + "/syva/hurjapomppeli"},
    };
    const score::GameSettings settings{0, 60, 3, 60};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdgDataHome);
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(c.xdgDataHome));
        EXPECT_TRUE(tulostiedosto::Save({Table("D"), settings}, {{}, settings, settings}).ok);
        struct stat info {};
        EXPECT_EQ(::stat((c.folderMade + "/Pomppeli.scr").c_str(), &info), 0);
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch_.file("data")));
}

TEST_F(ScoreFileOfThePlayer, TheFolderIsMadeAtTheFirstSaveAndTheWorkingFolderStaysEmpty) {
    Start();
    EXPECT_FALSE(QFileInfo::exists(scratch_.dataFolder())) << "nothing is made at the start";
    EXPECT_EQ(Close(), 0);
    EXPECT_EQ(boxes_.texts, QStringList());
    EXPECT_TRUE(QFileInfo(scratch_.scoreFile()).isFile());
    EXPECT_FALSE(QFileInfo::exists(scratch_.file("Pomppeli.scr")));
    EXPECT_TRUE(QFileInfo(scratch_.scoreFile() + ".lock").isFile()) << "the lock file stays";
    EXPECT_EQ(QFileInfo(scratch_.scoreFile() + ".lock").size(), 0);
}

TEST_F(ScoreFileOfThePlayer, AnOldFileOfTheWorkingFolderIsCopiedInOnceAndLeftWhereItWas) {
    const std::string old = score::WriteScoreFile(Table("Vanha"), {1, 77, 4, 33});
    ASSERT_TRUE(WriteFile(scratch_.file("Pomppeli.scr"), old));
    ASSERT_EQ(::chmod(QFile::encodeName(scratch_.file("Pomppeli.scr")).constData(), 0600), 0);
    Start();
    EXPECT_EQ(NameOf(*main().Kulku.ParhaatNimet()[0]), "Vanha0");
    EXPECT_EQ(main().Kulku.Asetukset().Taso, 33);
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
    EXPECT_EQ(NameOf(*main().Kulku.ParhaatNimet()[0]), "Vanha0");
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
        EXPECT_EQ(main().Kulku.ParhaatPisteet()[i], 800 - 85 * i) << "the default table";
    EXPECT_EQ(main().Kulku.Asetukset().Taso, 60);
    EXPECT_EQ(Close(), 0);
    EXPECT_EQ(boxes_.texts, QStringList{kEiTallennu});
    const QFileInfo after(scratch_.scoreFile());
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_EQ(after.isFile(), before.isFile());
    EXPECT_EQ(after.size(), before.size());
    // The lock file stays where the lock was taken: beside the file that a link leads to.
    QStringList left{QStringLiteral("Pomppeli.scr")};
    if (!before.isSymLink())
        left << QStringLiteral("Pomppeli.scr.lock");
    EXPECT_EQ(QDir(scratch_.dataFolder())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              left);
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
    ASSERT_NO_FATAL_FAILURE(MakeTheSavesFail());
    EnterName(950, QStringLiteral("Uusi"));
    EXPECT_EQ(boxes_.texts, QStringList{kEiTallennu});
    EXPECT_TRUE(QFileInfo(scratch_.scoreFile()).isDir());

    ASSERT_NO_FATAL_FAILURE(LetTheSavesThrough());
    PutOnDisk(Table("E"), {0, 60, 3, 60});
    EXPECT_EQ(Close(), 0);
    const auto disk = Disk();
    ASSERT_TRUE(disk);
    EXPECT_EQ(NameOf(disk->table.names[1]), "Uusi") << "the row waited for the next save";
    EXPECT_EQ(NameOf(disk->table.names[0]), "E0");
}

// Something else changed the file under the running game between two saves: cut short (to
// nothing, or inside its rows) it has lost rows that the game still holds; filled with other
// bytes (random bytes, zero bytes) it holds none. Either way the save keeps the game's own
// table with its new row, not the file's few rows nor the bytes' garbage.
TEST_F(ScoreFileOfThePlayer, AFileCutShortOrFilledWithOtherBytesUnderTheGameDoesNotWipeTheList) {
    const std::string whole = score::WriteScoreFile(Table("D"), {0, 60, 3, 60});
    std::string randomBytes(400, '\0');
    std::uint32_t state = 2026;
    for (char& byte : randomBytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    const struct {
        const char* what;
        std::string bytes;
    } fillings[] = {
        {"cut to nothing", ""},
        {"cut inside its rows", whole.substr(0, 100)},
        {"cut inside its last row", whole.substr(0, 319)},
        {"random bytes", randomBytes},
        {"387 zero bytes", std::string(387, '\0')},
        {"zero bytes of the full length", std::string(whole.size(), '\0')},
    };
    for (const auto& filling : fillings) {
        SCOPED_TRACE(filling.what);
        PutOnDisk(Table("D"), {0, 60, 3, 60});
        Start();
        ASSERT_TRUE(WriteFile(scratch_.scoreFile(), filling.bytes));
        EnterName(950, QStringLiteral("Uusi"));
        const auto disk = Disk();
        ASSERT_TRUE(disk);
        score::ScoreTable expected = Table("D");
        ennatys::Lisaa(expected, 1, "Uusi", 950);
        EXPECT_EQ(disk->table, expected);
        EXPECT_EQ(disk->settings.Taso, 60);
        EXPECT_EQ(boxes_.texts, QStringList());
        EXPECT_EQ(Close(), 0);
        windows_.reset();
    }
}

// Another program wrote the rows out of order: a new row ranks among them as in a table in
// order, and the file is written in order.
TEST_F(ScoreFileOfThePlayer, ANewRowRanksAmongAFilesRowsOutOfOrder) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    Start();
    score::ScoreTable sekaisin = Table("D");
    std::reverse(sekaisin.names.begin(), sekaisin.names.end());
    std::reverse(sekaisin.scores.begin(), sekaisin.scores.end()); // 100 first, 1000 last
    PutOnDisk(sekaisin, {0, 60, 3, 60});
    EnterName(940, QStringLiteral("Uusi"));
    const auto disk = Disk();
    ASSERT_TRUE(disk);
    score::ScoreTable expected = Table("D");
    ennatys::Lisaa(expected, 1, "Uusi", 940);
    EXPECT_EQ(disk->table, expected);
    EXPECT_EQ(boxes_.texts, QStringList());
    EXPECT_EQ(Close(), 0);
}

// A save that fails after the earlier file is read, with that file still in place and
// readable (a full disk, a rename refused): the file keeps its bytes, the save says it
// failed, and the row is not taken as saved, so the next save writes it.
struct FailingCall : score::SaveSystemCalls {
    enum Which { AtWrite, AtFsync, AtRename } which;
    explicit FailingCall(Which w) : which(w) {}
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (which != AtWrite)
            return score::SaveSystemCalls::Write(fd, data, size);
        errno = ENOSPC;
        return -1;
    }
    int Fsync(int fd) override {
        if (which != AtFsync)
            return score::SaveSystemCalls::Fsync(fd);
        errno = EIO;
        return -1;
    }
    int Rename(const char* from, const char* to) override {
        if (which != AtRename)
            return score::SaveSystemCalls::Rename(from, to);
        errno = EIO;
        return -1;
    }
};

TEST_F(ScoreFileOfThePlayer, ASaveThatFailsWithTheFileStillReadableLeavesTheRowUnsaved) {
    for (const FailingCall::Which which :
         {FailingCall::AtWrite, FailingCall::AtFsync, FailingCall::AtRename}) {
        SCOPED_TRACE(which);
        PutOnDisk(Table("D"), {0, 60, 3, 60});
        const std::string before = ReadFile(scratch_.scoreFile());
        FailingCall failing(which);
        const tulostiedosto::SaveResult failed = SaveUusi(failing);
        EXPECT_FALSE(failed.ok);
        EXPECT_FALSE(failed.inFile) << "the row was taken as saved";
        EXPECT_EQ(ReadFile(scratch_.scoreFile()), before);
        EXPECT_TRUE(SaveUusi().ok);
        EXPECT_EQ(NameOf(Disk()->table.names[1]), "Uusi");
    }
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
        held.push_back(NameOf(*main().Kulku.ParhaatNimet()[i]));
    }
    EXPECT_EQ(onDisk, expected);
    EXPECT_EQ(held, expected) << "this game holds the merged table";
    EXPECT_EQ(disk->settings.Taso, 200) << "this game did not change the level";
    EXPECT_EQ(main().Kulku.Asetukset().Taso, 200);
    EXPECT_EQ(main().Kulku.Asetukset().AikarajaPaalla, 1) << "nor the countdown";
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
    ASSERT_EQ(WaitForChild(child), "exit 0");
    ASSERT_TRUE(QFileInfo::exists(lockPath));

    EnterName(950, QStringLiteral("Uusi"));
    EXPECT_EQ(boxes_.texts, QStringList());
    EXPECT_EQ(NameOf(Disk()->table.names[1]), "Uusi");
    EXPECT_EQ(Close(), 0);
}

// Another game in a child process: it takes the lock, starts to watch the files that are
// opened in the data folder, tells its parent so through a pipe and runs `whileHeld` with the
// watch (an inotify descriptor); then it ends, and the kernel lets go of its lock.
class OtherGame {
public:
    OtherGame(const QString& scoreFile, const std::function<void(int openings)>& whileHeld) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ScoreLock lock(QFile::encodeName(scoreFile).toStdString());
            const char held = lock.Acquire(5000) ? 'y' : 'n';
            const int openings = ::inotify_init1(IN_CLOEXEC);
            ::inotify_add_watch(
                openings, QFile::encodeName(QFileInfo(scoreFile).path()).constData(), IN_OPEN);
            (void)!::write(ready[1], &held, 1);
            whileHeld(openings);
            ::_exit(0);
        }
        ::close(ready[1]);
        char held = 0;
        held_ = ::read(ready[0], &held, 1) == 1 && held == 'y';
        ::close(ready[0]);
    }
    ~OtherGame() { Wait(); }

    bool held() const { return held_; }

    // How it ended: "exit 0" when it ended normally with 0.
    std::string Wait() {
        if (pid_ <= 0)
            return "not started";
        const std::string ended = WaitForChild(pid_);
        pid_ = -1;
        return ended;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

// Waits until the watch `openings` reports that `name` was opened, or the watched folder itself
// where `name` is empty; false when it does not within ten seconds.
bool WaitUntilOpened(int openings, const std::string& name) {
    for (;;) {
        pollfd ready{openings, POLLIN, 0};
        if (::poll(&ready, 1, 10000) <= 0)
            return false;
        alignas(inotify_event) char buffer[4096];
        const ssize_t got = ::read(openings, buffer, sizeof buffer);
        for (char* p = buffer; got > 0 && p < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            if (event->len ? name == event->name : name.empty())
                return true;
            p += sizeof(inotify_event) + event->len;
        }
    }
}

// Two games closed by one logout: the second waits while the first saves.
TEST_F(ScoreFileOfThePlayer, ASaveWaitsForTheLockThatAnotherGameHoldsWhileItSaves) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    Start();
    OtherGame other(scratch_.scoreFile(), [](int) { ::usleep(700 * 1000); });
    ASSERT_TRUE(other.held());
    EnterName(950, QStringLiteral("Uusi"));
    EXPECT_EQ(other.Wait(), "exit 0");
    EXPECT_EQ(boxes_.texts, QStringList());
    EXPECT_EQ(NameOf(Disk()->table.names[1]), "Uusi");
    EXPECT_EQ(Close(), 0);
}

// The old file of the working folder is copied in only if, once the lock is held, the data
// folder still has no file: another game may have saved one while this one waited.
// Another game that holds the lock past the whole wait (stopped in its save): the save fails
// and tells the player, and the file is left as it is; it never goes on without the lock.
TEST_F(ScoreFileOfThePlayer, ASaveThatCannotHaveTheLockInTimeFailsAndLeavesTheFile) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    Start();
    const std::string before = ReadFile(scratch_.scoreFile());
    ScoreLock otherGame(QFile::encodeName(scratch_.scoreFile()).toStdString());
    ASSERT_TRUE(otherGame.Acquire(0));
    const int earlierWait = tulostiedosto::lockWaitMs;
    tulostiedosto::lockWaitMs = 50;
    EnterName(950, QStringLiteral("Uusi"));
    tulostiedosto::lockWaitMs = earlierWait;
    EXPECT_EQ(boxes_.texts, QStringList{kEiTallennu});
    EXPECT_EQ(ReadFile(scratch_.scoreFile()), before);
    otherGame.Release();
    EXPECT_EQ(Close(), 0);
    EXPECT_EQ(NameOf(Disk()->table.names[1]), "Uusi") << "the close saved the row";
}

TEST_F(ScoreFileOfThePlayer, TheCopyOfAnOldFileLeavesAFileThatAnotherGameSavedMeanwhile) {
    ASSERT_TRUE(WriteFile(scratch_.file("Pomppeli.scr"),
                          score::WriteScoreFile(Table("Vanha"), {0, 60, 3, 60})));
    ASSERT_TRUE(QDir().mkpath(scratch_.dataFolder()));
    const std::string theirs = score::WriteScoreFile(Table("Muu"), {1, 90, 5, 120});
    const QString scoreFile = scratch_.scoreFile();
    OtherGame other(scoreFile, [&](int openings) {
        // Saves once this game, having found no file, waits for the lock: the folder's, which
        // every game takes first.
        const bool waited = WaitUntilOpened(openings, "");
        score::SaveFileAtomically(QFile::encodeName(scoreFile).toStdString(), theirs);
        if (!waited)
            ::_exit(1);
    });
    ASSERT_TRUE(other.held());
    Start();
    EXPECT_EQ(other.Wait(), "exit 0") << "this game never waited for the lock";
    EXPECT_EQ(ReadFile(scratch_.scoreFile()), theirs);
    EXPECT_EQ(Close(), 0);
}

// A folder that no file may be made in, with a score file that may be written: the save
// writes it in place. (As root in a child process running as an unprivileged user: root
// ignores the permissions of folders.)
TEST_F(ScoreFileOfThePlayer, AWritableFileInAReadOnlyDataFolderIsSaved) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    const std::string folder = QFile::encodeName(scratch_.dataFolder()).toStdString();
    const std::string file = QFile::encodeName(scratch_.scoreFile()).toStdString();
    ASSERT_NO_FATAL_FAILURE(OpenTheWayToTheDataFolder());
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    const int saved = AsUnprivilegedUser([] { return SaveUusi().ok ? 0 : 1; });
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(saved, 0) << "the save failed";
    const auto disk = Disk();
    ASSERT_TRUE(disk);
    EXPECT_EQ(NameOf(disk->table.names[1]), "Uusi");
    EXPECT_EQ(QDir(scratch_.dataFolder())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Pomppeli.scr")});
}

// A data folder that may not be read (mode 0300) cannot be locked, and a folder that is not
// empty under the lock file's name leaves no lock file: the save cannot be alone, so it is
// refused, the file stays as it was and the row is not taken as saved.
TEST_F(ScoreFileOfThePlayer, ASaveThatCannotBeAloneIsRefusedAndItsRowWaits) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    const std::string folder = QFile::encodeName(scratch_.dataFolder()).toStdString();
    const std::string file = QFile::encodeName(scratch_.scoreFile()).toStdString();
    const std::string lockFolder = file + ".lock";
    const std::string before = ReadFile(scratch_.scoreFile());
    ASSERT_NO_FATAL_FAILURE(OpenTheWayToTheDataFolder());
    ASSERT_EQ(::mkdir(lockFolder.c_str(), 0700), 0);
    ASSERT_TRUE(WriteFile(scratch_.scoreFile() + ".lock/muuta", "muuta"));
    if (::geteuid() == 0) {
        for (const std::string& path : {folder, file, lockFolder, lockFolder + "/muuta"})
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(folder.c_str(), 0300), 0);
    const int result = AsUnprivilegedUser([] {
        const tulostiedosto::SaveResult saved = SaveUusi();
        return saved.ok ? 1 : saved.inFile ? 2 : 0;
    });
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(result, 0) << (result == 1 ? "saved without mutual exclusion" : "taken as saved");
    EXPECT_EQ(ReadFile(scratch_.scoreFile()), before);
    EXPECT_EQ(ReadFile(scratch_.scoreFile() + ".lock/muuta"), "muuta");
}

// Whatever a game killed at the wrong moment, or anything else, left under the lock's name:
// no live game holds it, so the next save takes it at once.
struct LeftUnderTheLock {
    const char* name;
    std::function<void(const QString& lockPath, const QString& elsewhere)> make;
};

void PrintTo(const LeftUnderTheLock& c, std::ostream* out) {
    *out << c.name;
}

class SomethingUnderTheLocksName : public ScoreFileOfThePlayer,
                                   public testing::WithParamInterface<LeftUnderTheLock> {};

TEST_P(SomethingUnderTheLocksName, DoesNotBlockTheSave) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    const QString lockPath = scratch_.scoreFile() + ".lock";
    const QString elsewhere = scratch_.file("muualla");
    GetParam().make(lockPath, elsewhere);
    ASSERT_FALSE(HasFailure());
    Start();
    EnterName(950, QStringLiteral("Uusi"));
    EXPECT_EQ(boxes_.texts, QStringList());
    EXPECT_EQ(NameOf(Disk()->table.names[1]), "Uusi");
    EXPECT_EQ(Close(), 0);
    EXPECT_EQ(boxes_.texts, QStringList());
    if (QFileInfo(elsewhere).isFile()) {
        EXPECT_EQ(ReadFile(elsewhere), "muualla") << "a link is not written through";
    }
}

// Five games save at once, each a row of its own, whatever stands under the lock file's name:
// every row is in the file, and every save says it succeeded. The games wait at one pipe,
// and its close lets them all go together.
TEST_P(SomethingUnderTheLocksName, LetsFiveGamesSavingAtOnceKeepEveryRow) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    GetParam().make(scratch_.scoreFile() + ".lock", scratch_.file("muualla"));
    ASSERT_FALSE(HasFailure());
    constexpr int kGames = 5;
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    pid_t games[kGames];
    for (int game = 0; game < kGames; ++game) {
        games[game] = ::fork();
        if (games[game] == 0) {
            ::close(gate[1]);
            char never;
            (void)!::read(gate[0], &never, 1); // returns once the gate is closed
            const score::GameSettings settings{0, 60, 3, 60};
            const yhdistys::Rivi rivi{Nimi("Peli" + std::to_string(game)), 950 - game};
            ::_exit(tulostiedosto::Save({Table("D"), settings}, {{rivi}, settings, settings}).ok
                        ? 0
                        : 1);
        }
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (const pid_t game : games) {
        EXPECT_EQ(WaitForChild(game), "exit 0") << "a save failed";
    }
    const auto disk = Disk();
    ASSERT_TRUE(disk);
    std::vector<std::string> names;
    for (const score::NameBuffer& name : disk->table.names)
        names.push_back(NameOf(name));
    EXPECT_EQ(names, (std::vector<std::string>{"D0", "Peli0", "Peli1", "Peli2", "Peli3", "Peli4",
                                               "D1", "D2", "D3", "D4"}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SomethingUnderTheLocksName,
    testing::Values(LeftUnderTheLock{"EmptyFile",
                                     [](const QString& lockPath, const QString&) {
                                         ASSERT_TRUE(WriteFile(lockPath, ""));
                                     }},
                    LeftUnderTheLock{"FileOfALiveProcessThatDoesNotHoldIt",
                                     [](const QString& lockPath, const QString&) {
                                         ASSERT_TRUE(
                                             WriteFile(lockPath, std::to_string(::getppid()) +
                                                                     "\nhurjapomppeli\nkone\n"));
                                     }},
                    LeftUnderTheLock{"EmptyFolder",
                                     [](const QString& lockPath, const QString&) {
                                         ASSERT_TRUE(QDir().mkdir(lockPath));
                                     }},
                    LeftUnderTheLock{"FolderWithAFileInIt",
                                     [](const QString& lockPath, const QString&) {
                                         ASSERT_TRUE(QDir().mkdir(lockPath));
                                         ASSERT_TRUE(WriteFile(lockPath + "/muuta", "muuta"));
                                     }},
                    LeftUnderTheLock{"Fifo",
                                     [](const QString& lockPath, const QString&) {
                                         ASSERT_EQ(::mkfifo(QFile::encodeName(lockPath).constData(),
                                                            0644),
                                                   0);
                                     }},
                    LeftUnderTheLock{"DanglingLink",
                                     [](const QString& lockPath, const QString& elsewhere) {
                                         ASSERT_TRUE(QFile::link(elsewhere, lockPath));
                                     }},
                    LeftUnderTheLock{"LinkToAFile",
                                     [](const QString& lockPath, const QString& elsewhere) {
                                         ASSERT_TRUE(WriteFile(elsewhere, "muualla"));
                                         ASSERT_TRUE(QFile::link(elsewhere, lockPath));
                                     }}),
    [](const testing::TestParamInfo<LeftUnderTheLock>& info) {
        return std::string(info.param.name);
    });

// ---- The list shows the file as it is now

std::vector<std::string> HeldNames() {
    std::vector<std::string> names;
    for (int i = 0; i < score::kRows; ++i)
        names.push_back(NameOf(*frmPomppeli->Kulku.ParhaatNimet()[i]));
    return names;
}

std::vector<std::int32_t> HeldScores() {
    return {frmPomppeli->Kulku.ParhaatPisteet().begin(), frmPomppeli->Kulku.ParhaatPisteet().end()};
}

TEST_F(ScoreFileOfThePlayer, OpeningTheListShowsWhatAnotherGameSaved) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    Start();
    PutOnDisk(Table("E"), {1, 70, 4, 80}); // another game's save
    const std::string theirs = ReadFile(scratch_.scoreFile());
    QTest::mouseClick(main().btnHighscore, Qt::LeftButton);
    ASSERT_TRUE(frmHighscore->isVisible());
    EXPECT_EQ(HeldNames(), (std::vector<std::string>{"E0", "E1", "E2", "E3", "E4", "E5", "E6", "E7",
                                                     "E8", "E9"}));
    EXPECT_EQ(ReadFile(scratch_.scoreFile()), theirs) << "the list only reads";
    EXPECT_EQ(main().Kulku.Asetukset().Taso, 60) << "the settings stay as this game has them";
    EXPECT_EQ(Close(), 0);
    EXPECT_EQ(boxes_.texts, QStringList());
}

TEST_F(ScoreFileOfThePlayer, TheListMergesTheRowsThatThisGameCouldNotSaveYet) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    Start();
    // The save at OK fails: the file has turned into a folder.
    ASSERT_NO_FATAL_FAILURE(MakeTheSavesFail());
    EnterName(850, QStringLiteral("Oma"));
    ASSERT_EQ(boxes_.texts, QStringList{kEiTallennu});
    frmHighscore->Close();

    // Another game saves a table of its own.
    ASSERT_NO_FATAL_FAILURE(LetTheSavesThrough());
    PutOnDisk(Table("E"), {0, 60, 3, 60});
    const std::string theirs = ReadFile(scratch_.scoreFile());
    QTest::mouseClick(main().btnHighscore, Qt::LeftButton);
    EXPECT_EQ(HeldNames(), (std::vector<std::string>{"E0", "E1", "Oma", "E2", "E3", "E4", "E5",
                                                     "E6", "E7", "E8"}));
    EXPECT_EQ(HeldScores(),
              (std::vector<std::int32_t>{1000, 900, 850, 800, 700, 600, 500, 400, 300, 200}));
    EXPECT_EQ(ReadFile(scratch_.scoreFile()), theirs) << "the list only reads";

    EXPECT_EQ(Close(), 0);
    const auto disk = Disk();
    ASSERT_TRUE(disk);
    EXPECT_EQ(NameOf(disk->table.names[2]), "Oma") << "the close saves the row, once";
    EXPECT_EQ(NameOf(disk->table.names[3]), "E2");
}

// The name window is not modal: before OK, a save of the settings window can bring in
// another game's higher rows. OK ranks the score against the table as it is then.
TEST_F(ScoreFileOfThePlayer, OkRanksTheScoreAgainstTheTableAsItStandsThen) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    Start();
    ASSERT_NO_FATAL_FAILURE(ReachNameWindow(550));
    ASSERT_EQ(main().Kulku.Sija(), 5);

    // Another game enters 980, 960 and 940; this game's settings window saves a change.
    score::ScoreTable other = Table("D");
    for (int i = 0; i < 3; ++i) {
        for (int j = score::kRows - 1; j > i + 1; --j) {
            other.names[j] = other.names[j - 1];
            other.scores[j] = other.scores[j - 1];
        }
        other.names[i + 1] = Nimi("Muu" + std::to_string(i));
        other.scores[i + 1] = 980 - 20 * i;
    }
    PutOnDisk(other, {0, 60, 3, 60});
    QTest::mouseClick(main().btnAsetus, Qt::LeftButton);
    frmAsetus->scrlTaso->SetPosition(120);
    frmAsetus->close();
    ASSERT_EQ(main().Kulku.ParhaatPisteet()[1], 980) << "the settings' save merged the other rows";

    // OK's save fails.
    ASSERT_NO_FATAL_FAILURE(MakeTheSavesFail());
    frmNewscore->edNimi->setText(QStringLiteral("Oma"));
    QTest::mouseClick(frmNewscore->btnOk, Qt::LeftButton);
    EXPECT_EQ(boxes_.texts, QStringList{kEiTallennu});
    EXPECT_EQ(HeldNames(), (std::vector<std::string>{"D0", "Muu0", "Muu1", "Muu2", "D1", "D2", "D3",
                                                     "D4", "Oma", "D5"}));
    EXPECT_EQ(HeldScores(),
              (std::vector<std::int32_t>{1000, 980, 960, 940, 900, 800, 700, 600, 550, 500}));
    EXPECT_EQ(main().Kulku.Sija(), 8);

    ASSERT_NO_FATAL_FAILURE(LetTheSavesThrough());
    EXPECT_EQ(Close(), 0);
    const auto disk = Disk();
    ASSERT_TRUE(disk);
    EXPECT_EQ(NameOf(disk->table.names[8]), "Oma");
    EXPECT_EQ(disk->table.scores[8], 550);
}

// A score that the merged rows have pushed below the tenth no longer enters.
TEST_F(ScoreFileOfThePlayer, AScorePushedOutOfTheTopTenBeforeOkDoesNotEnter) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    Start();
    ASSERT_NO_FATAL_FAILURE(ReachNameWindow(150));

    score::ScoreTable higher = Table("E");
    for (auto& s : higher.scores)
        s += 1000;
    PutOnDisk(higher, {0, 60, 3, 60});
    QTest::mouseClick(main().btnHighscore, Qt::LeftButton);
    frmNewscore->edNimi->setText(QStringLiteral("Oma"));
    QTest::mouseClick(frmNewscore->btnOk, Qt::LeftButton);
    EXPECT_EQ(boxes_.texts, QStringList());
    EXPECT_EQ(HeldScores(), (std::vector<std::int32_t>{2000, 1900, 1800, 1700, 1600, 1500, 1400,
                                                       1300, 1200, 1100}));
    EXPECT_EQ(Disk()->table, higher);
    EXPECT_TRUE(frmHighscore->isVisible());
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
    void TearDown() override { LimitMessageWaits(0); }

    // As the entry point installs it.
    TerminationSignals signals_{Lopetussignaali};
};

TEST_P(TerminationSignal, ClosesTheMainWindowThroughTheEventLoopAndSaves) {
    Start();
    pelikulku::TestAccess::Asetukset(main().Kulku).Taso = 99;
    bool closedInsideTheHandler = true;
    QTimer::singleShot(0, [this, &closedInsideTheHandler] {
        ::raise(GetParam());
        closedInsideTheHandler = main().Kulku.ParhaatNimet()[0] == nullptr;
    });
    EXPECT_EQ(TheApplication().exec(), 0);
    EXPECT_FALSE(closedInsideTheHandler);
    EXPECT_EQ(main().Kulku.ParhaatNimet()[0], nullptr) << "the close handler ran";
    EXPECT_EQ(Disk()->settings.Taso, 99);
}

TEST_P(TerminationSignal, ClosesTheMainWindowAlsoWhileAMessageBoxIsOpen) {
    Start();
    pelikulku::TestAccess::Asetukset(main().Kulku).Taso = 99;
    QString openBox;
    boxes_.onBox = [this, &openBox](QMessageBox* box) {
        openBox = box->text();
        ::raise(GetParam());
        // The box stays open until the signal has closed the program.
        while (main().Kulku.ParhaatNimet()[0])
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    QTimer::singleShot(0, [this] { main().About(frmPomppeli); });
    EXPECT_EQ(TheApplication().exec(), 0);
    EXPECT_TRUE(openBox.startsWith(QStringLiteral("Hehkuvainen HurjaPomppeli -peli")));
    EXPECT_EQ(Disk()->settings.Taso, 99);
}

// A series that made the top ten waits in the name window when the session ends: the row is
// entered with the name that the box holds then, typed or not, and saved.
TEST_P(TerminationSignal, EntersTheResultThatTheNameWindowHoldsWithTheNameInItsBox) {
    for (const QString& typed : {QStringLiteral("Iltalenkki"), QString()}) {
        SCOPED_TRACE(typed.toStdString());
        PutOnDisk(Table("D"), {0, 60, 3, 60});
        Start();
        ASSERT_NO_FATAL_FAILURE(ReachNameWindow(950));
        if (!typed.isEmpty())
            frmNewscore->edNimi->setText(typed);
        QTimer::singleShot(0, [this] { ::raise(GetParam()); });
        EXPECT_EQ(TheApplication().exec(), 0);
        const auto disk = Disk();
        ASSERT_TRUE(disk);
        EXPECT_EQ(NameOf(disk->table.names[1]), typed.isEmpty() ? "[Nimi]" : "Iltalenkki");
        EXPECT_EQ(disk->table.scores[1], 950);
        EXPECT_EQ(NameOf(disk->table.names[2]), "D1") << "entered once";
        EXPECT_EQ(boxes_.texts, QStringList());
        windows_.reset();
    }
}

// A series that ends stuck with a score for the top ten shows "Ei laillisia siirtoja
// jäljellä." before it ranks the score. A signal while that box is open enters the row (with
// the name that the name window suggests) and saves it; the closing box ranks nothing again.
TEST_P(TerminationSignal, EntersTheResultOfASeriesThatEndsStuckWhileItsMessageIsOpen) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    Start();
    QTest::mouseClick(main().btnUusiPeli, Qt::LeftButton);
    pelikulku::TestAccess::Ruudut(main().Kulku) = {};
    pelikulku::TestAccess::Ruudut(main().Kulku)[0][1] = 1;
    pelikulku::TestAccess::Ruudut(main().Kulku)[1][0] = 1;
    pelikulku::TestAccess::Ruudut(main().Kulku)[6][6] = 2; // a tap on (0, 0) leaves only this tile, which cannot be tapped
    pelikulku::TestAccess::Pisteet(main().Kulku) = 949;
    QString openBox;
    boxes_.onBox = [this, &openBox](QMessageBox* box) {
        openBox = box->text();
        ::raise(GetParam());
        while (main().Kulku.ParhaatNimet()[0])
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    QTimer::singleShot(0, [this] { TapTile(main(), 0, 0); });
    EXPECT_EQ(TheApplication().exec(), 0);
    EXPECT_EQ(openBox, kEiSiirtoja);
    const auto disk = Disk();
    ASSERT_TRUE(disk);
    EXPECT_EQ(NameOf(disk->table.names[1]), "[Nimi]");
    EXPECT_EQ(disk->table.scores[1], 950);
    EXPECT_EQ(NameOf(disk->table.names[2]), "D1") << "entered once";
    EXPECT_FALSE(frmNewscore->isVisible()) << "the closed box ranked the score again";
}

// A signal enters only a result that waits in the open name window: not one entered by OK
// already (it would enter twice), nor one whose name window the player closed by its close
// box (the player chose not to enter it).
TEST_P(TerminationSignal, EntersNothingAfterOkOrAfterTheNameWindowsCloseBox) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "after OK" : "after the close box");
        PutOnDisk(Table("D"), {0, 60, 3, 60});
        Start();
        ASSERT_NO_FATAL_FAILURE(ReachNameWindow(950));
        frmNewscore->edNimi->setText(QStringLiteral("Iltalenkki"));
        if (ok)
            QTest::mouseClick(frmNewscore->btnOk, Qt::LeftButton);
        else
            frmNewscore->close();
        QTimer::singleShot(0, [this] { ::raise(GetParam()); });
        EXPECT_EQ(TheApplication().exec(), 0);
        score::ScoreTable expected = Table("D");
        if (ok)
            ennatys::Lisaa(expected, 1, "Iltalenkki", 950);
        EXPECT_EQ(Disk()->table, expected);
        EXPECT_EQ(boxes_.texts, QStringList());
        windows_.reset();
    }
}

// A setting moved in the open settings window is kept by the close that a signal makes.
TEST_P(TerminationSignal, KeepsASettingChangedInTheOpenSettingsWindow) {
    PutOnDisk(Table("D"), {0, 60, 3, 60});
    Start();
    QTest::mouseClick(main().btnAsetus, Qt::LeftButton);
    frmAsetus->scrlTaso->SetPosition(120);
    QTimer::singleShot(0, [this] { ::raise(GetParam()); });
    EXPECT_EQ(TheApplication().exec(), 0);
    EXPECT_EQ(Disk()->settings.Taso, 120);
}

// The player's own ways out leave the name unentered, as before: the name window's close box
// and the main window's.
TEST_F(ScoreFileOfThePlayer, ClosingTheNameWindowOrTheGameDoesNotEnterTheResult) {
    for (const bool nameWindowFirst : {true, false}) {
        SCOPED_TRACE(nameWindowFirst);
        PutOnDisk(Table("D"), {0, 60, 3, 60});
        Start();
        ASSERT_NO_FATAL_FAILURE(ReachNameWindow(950));
        frmNewscore->edNimi->setText(QStringLiteral("Iltalenkki"));
        if (nameWindowFirst)
            frmNewscore->close();
        EXPECT_EQ(Close(), 0);
        EXPECT_EQ(Disk()->table, Table("D"));
        windows_.reset();
    }
}

// Lets the event loop run until `done` holds, or for at most about ten seconds of waiting.
bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

// A close that a signal began, whose save fails, shows the failure box; a second signal
// closes the box, after one more try at the save, and the program ends.
TEST_P(TerminationSignal, ASecondSignalClosesTheFailureBoxAfterOneMoreTry) {
    Start();
    pelikulku::TestAccess::Asetukset(main().Kulku).Taso = 99;
    // The data folder cannot be made: a file stands under its parent's name.
    ASSERT_TRUE(WriteFile(scratch_.file("data"), "ei kansio"));
    bool closedBySignal = false;
    boxes_.onBox = [this, &closedBySignal](QMessageBox* box) {
        ASSERT_TRUE(QFile::remove(scratch_.file("data"))); // the retry can save
        ::raise(GetParam());
        closedBySignal = RunUntil([box] { return !box->isVisible(); });
    };
    QTimer::singleShot(0, [this] { ::raise(GetParam()); });
    EXPECT_EQ(TheApplication().exec(), 0);
    EXPECT_EQ(boxes_.texts, QStringList{kEiTallennu});
    EXPECT_TRUE(closedBySignal) << "the box waited for the player";
    EXPECT_EQ(main().Kulku.ParhaatNimet()[0], nullptr) << "the close handler ran to its end";
    const auto disk = Disk();
    ASSERT_TRUE(disk) << "the second signal tried the save once more";
    EXPECT_EQ(disk->settings.Taso, 99);
}

// Nobody may be there to answer the failure box of a close that a signal began: it closes by
// itself after a short while.
TEST_P(TerminationSignal, TheFailureBoxOfASignalledCloseDoesNotWaitForThePlayer) {
    Start();
    ASSERT_TRUE(WriteFile(scratch_.file("data"), "ei kansio"));
    int limitMs = -1;
    bool closedByItself = false;
    boxes_.onBox = [&limitMs, &closedByItself](QMessageBox* box) {
        for (QTimer* timer : box->findChildren<QTimer*>())
            if (timer->isActive() && timer->isSingleShot())
                limitMs = std::max(limitMs, timer->interval());
        ASSERT_GT(limitMs, 0) << "the box has no time limit";
        // The limit runs out now.
        for (QTimer* timer : box->findChildren<QTimer*>())
            if (timer->isActive() && timer->interval() == limitMs)
                timer->start(0);
        closedByItself = RunUntil([box] { return !box->isVisible(); });
    };
    QTimer::singleShot(0, [this] { ::raise(GetParam()); });
    EXPECT_EQ(TheApplication().exec(), 0);
    EXPECT_EQ(boxes_.texts, QStringList{kEiTallennu});
    EXPECT_TRUE(closedByItself);
    EXPECT_LE(limitMs, 15000) << "a short while";
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         SignalTestName);

} // namespace
