// SPDX-License-Identifier: MIT
// The program closing while its score file cannot be saved: a folder and a file that refuse
// writing, a score file that is a directory, one that cannot be read or is too large to be
// one, a data folder that cannot be made, a disk that fills up half-way through the save,
// and the process killed during the save. In every case the file that was there before
// stays whole, the player is told that the save failed, and the event loop still ends with 0.
#include "ChildStatus.h"
#include "TestAccess.h"
#include "TestSupport.h"
#include "Unprivileged.h"
#include "Viestit.h"

#include "core/ScoreCodec.h"
#include "core/ScoreFile.h"
#include "core/ScoreLock.h"
#include "core/Yhdistys.h"
#include "platform/Application.h"
#include "windows/PomppeliMain.h"
#include "windows/Tulostiedosto.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A child that is to be killed in the middle of its save stops at the save's rename, after a
// whole temporary file, says so through this pipe and waits there for the kill: the kill
// lands in the middle by order, not by luck. Elsewhere the rename is the system's.
static int holdAtRenameFd = -1;
extern "C" int rename(const char* from, const char* to) {
    if (holdAtRenameFd >= 0) {
        const char reached = 1;
        (void)!::write(holdAtRenameFd, &reached, 1);
        for (;;)
            ::pause();
    }
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

const std::string kTemporaryPrefix = ".Pomppeli.scr.tmp-";

std::string ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

bool WriteFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
}

// Every file and directory under `root`, hidden ones included, with the bytes of each file.
std::map<QString, std::string> Tree(const QString& root) {
    std::map<QString, std::string> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree[QDir(root).relativeFilePath(path)] =
            it.fileInfo().isDir() ? std::string("<directory>") : ReadFile(path);
    }
    return tree;
}

// A score file that the program did not write: its own names, scores and settings.
std::string EarlierFile() {
    score::ScoreTable table;
    for (int i = 0; i < score::kRows; ++i) {
        const std::string name = "Vanha " + std::to_string(i);
        std::copy(name.begin(), name.end(), table.names[i].begin());
        table.scores[i] = 1000 - 50 * i;
    }
    return score::WriteScoreFile(table, score::GameSettings{1, 77, 4, 33});
}

// The changes in one directory, as inotify reports them.
class DirectoryWatch {
public:
    explicit DirectoryWatch(const QString& directory)
        : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        ::inotify_add_watch(fd_, directory.toLocal8Bit().constData(),
                            IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE |
                                IN_OPEN);
    }
    ~DirectoryWatch() { ::close(fd_); }
    DirectoryWatch(const DirectoryWatch&) = delete;
    DirectoryWatch& operator=(const DirectoryWatch&) = delete;

    struct Change {
        std::uint32_t mask;
        std::string name;
    };

    // Waits until a change of the kind `mask` to a file whose name begins with `prefix` (or,
    // with `whole`, is `prefix`) is reported; false when none comes within `timeoutMs`.
    bool WaitFor(std::uint32_t mask, const std::string& prefix, bool whole, int timeoutMs) {
        for (;;) {
            for (const Change& change : Take())
                if ((change.mask & mask) &&
                    (whole ? change.name == prefix : change.name.rfind(prefix, 0) == 0))
                    return true;
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, timeoutMs) <= 0)
                return false;
        }
    }

    // Every change reported so far and not yet taken.
    std::vector<Change> Take() {
        std::vector<Change> changes;
        alignas(inotify_event) char buffer[4096];
        ssize_t got;
        while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                changes.push_back({event->mask, event->len ? event->name : ""});
                p += sizeof(inotify_event) + event->len;
            }
        }
        return changes;
    }

private:
    int fd_;
};

// ---- Faults: each makes the save fail from Arrange() until Restore()

class Fault {
public:
    virtual ~Fault() = default;
    // Runs after the program has started, just before it is closed.
    virtual void Arrange(const QString& directory) = 0;
    // Runs after Arrange(), once the test has taken its picture of the files.
    virtual void Enter() {}
    // Runs after the event loop has ended.
    virtual void Restore() {}
    // Runs after Restore(): what the fault itself must have seen.
    virtual void Check() {}
};

// Root reads and writes whatever the permissions say, so as root a fault that rests on
// permissions runs the close under the unprivileged user, who may pass through the folders
// on the way to the score file.
class AsNobody : public Fault {
public:
    void Arrange(const QString& directory) override {
        if (::geteuid() != 0)
            return;
        for (QDir dir(directory); dir.path() != QDir::tempPath() && dir.path() != "/"; dir.cdUp())
            opened_.push_back(dir.path().toStdString());
        for (const std::string& folder : opened_)
            ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    }
    void Enter() override {
        if (::geteuid() != 0)
            return;
        ASSERT_EQ(::seteuid(kNobody), 0);
        dropped_ = true;
    }
    void Restore() override {
        if (dropped_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
        for (const std::string& folder : opened_)
            ::chmod(folder.c_str(), 0700);
    }

private:
    std::vector<std::string> opened_;
    bool dropped_ = false;
};

// A folder without write permission, and a file without it: neither a new file nor a
// write in place may replace it.
class ReadOnlyFolderAndFile : public AsNobody {
public:
    void Arrange(const QString& directory) override {
        directory_ = directory.toStdString();
        ASSERT_EQ(::chmod((directory_ + "/Pomppeli.scr").c_str(), 0444), 0);
        AsNobody::Arrange(directory);
        ASSERT_EQ(::chmod(directory_.c_str(), 0555), 0);
    }
    void Restore() override {
        AsNobody::Restore();
        ::chmod(directory_.c_str(), 0700);
    }

private:
    std::string directory_;
};

// A file that the game may not read, so it cannot merge its results into it: it is left
// as it is.
class UnreadableFile : public AsNobody {
public:
    void Arrange(const QString& directory) override {
        ASSERT_EQ(::chmod(QFile::encodeName(directory + "/Pomppeli.scr").constData(), 0200), 0);
        AsNobody::Arrange(directory);
    }
};

// Something larger than any score file under its name.
class TooLargeToBeAScoreFile : public Fault {
public:
    void Arrange(const QString& directory) override {
        ASSERT_TRUE(WriteFile(directory + "/Pomppeli.scr", std::string(64 * 1024 + 1, 'x')));
    }
};

// "Pomppeli.scr" is a directory, with a file of its own in it: the new file cannot take its
// name.
class ScoreFileIsADirectory : public Fault {
public:
    void Arrange(const QString& directory) override {
        QDir dir(directory);
        ASSERT_TRUE(dir.remove(QStringLiteral("Pomppeli.scr")));
        ASSERT_TRUE(dir.mkdir(QStringLiteral("Pomppeli.scr")));
        ASSERT_TRUE(WriteFile(dir.filePath(QStringLiteral("Pomppeli.scr/muuta")), "muuta"));
    }
};

// The data folder is moved away while the program runs, and a file takes its name, so
// the folder cannot be made again.
class DataFolderCannotBeMade : public Fault {
public:
    void Arrange(const QString& directory) override {
        ASSERT_TRUE(QDir().rename(directory, directory + QStringLiteral(".pois")));
        ASSERT_TRUE(WriteFile(directory, "ei kansio"));
    }
};

// The disk is full half-way through the save: a limit on the size of the files that the
// process writes makes the kernel take the first half of the bytes and refuse the rest.
class DiskFullHalfWay : public Fault {
public:
    void Arrange(const QString& directory) override {
        watch_ = std::make_unique<DirectoryWatch>(directory);
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0);
        rlimit half = saved_;
        half.rlim_cur = EarlierFile().size() / 2;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &half), 0);
        // Over the limit the kernel also sends SIGXFSZ, which would end the process.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    void Restore() override {
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &saved_), 0);
        std::signal(SIGXFSZ, previous_);
    }
    void Check() override {
        // The save had begun to write when the disk filled up. (That nothing was left behind
        // and the earlier file is whole the test checks for every fault.)
        bool written = false;
        for (const auto& change : watch_->Take())
            written = written ||
                      ((change.mask & IN_MODIFY) && change.name.rfind(kTemporaryPrefix, 0) == 0);
        EXPECT_TRUE(written) << "the disk was full before the first byte";
    }

private:
    std::unique_ptr<DirectoryWatch> watch_;
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

struct FaultCase {
    const char* name;
    std::function<std::unique_ptr<Fault>()> make;
    bool byCloseBox; // the close box of the main window, otherwise "Ulos"
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

// The program starts from the earlier file, and the player changes a setting, so that a save
// that went through would leave other bytes behind.
class StartedFromAnEarlierFile : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(scratch_.dataFolder()));
        ASSERT_TRUE(WriteFile(scratch_.scoreFile(), earlier_));
        windows_.emplace();
        ASSERT_EQ(frmPomppeli->Kulku.ParhaatPisteet()[0], 1000) << "the earlier file was loaded";
        ASSERT_EQ(frmPomppeli->Kulku.Asetukset().Taso, 33);
        pelikulku::TestAccess::Asetukset(frmPomppeli->Kulku).Taso = 120;
        frmPomppeli->Show();
    }

    ScratchDirectory scratch_;
    MessageBoxCloser boxes_;
    const std::string earlier_ = EarlierFile();
    std::optional<WindowSet> windows_;
};

class CloseFault : public StartedFromAnEarlierFile,
                   public testing::WithParamInterface<FaultCase> {};

TEST_P(CloseFault, KeepsTheEarlierFileTellsThePlayerAndEndsWithZero) {
    const FaultCase& c = GetParam();
    std::unique_ptr<Fault> fault = c.make();
    fault->Arrange(scratch_.dataFolder());
    ASSERT_FALSE(HasFailure());
    const auto before = Tree(scratch_.path());
    fault->Enter();
    ASSERT_FALSE(HasFailure());

    QTimer::singleShot(0, [&c] {
        if (c.byCloseBox)
            frmPomppeli->close();
        else
            QTest::mouseClick(frmPomppeli->btnUlos, Qt::LeftButton);
    });
    const int exitCode = TheApplication().exec();
    fault->Restore();
    fault->Check();

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(boxes_.texts, QStringList{kEiTallennu});
    // The lock file that the save made stays, empty, for every later save to lock.
    auto after = Tree(scratch_.path());
    const QString lockFile = QStringLiteral("data/hurjapomppeli/Pomppeli.scr.lock");
    if (!before.count(lockFile) && after.count(lockFile)) {
        EXPECT_EQ(after[lockFile], "");
        after.erase(lockFile);
    }
    EXPECT_EQ(after, before) << "nothing on disk changed, nothing was left";
    for (const auto& name : frmPomppeli->Kulku.ParhaatNimet())
        EXPECT_EQ(name, nullptr) << "the name buffers are released all the same";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CloseFault,
    testing::Values(
        FaultCase{"ReadOnlyFolderAndFile", [] { return std::make_unique<ReadOnlyFolderAndFile>(); },
                  false},
        FaultCase{"ScoreFileIsADirectory", [] { return std::make_unique<ScoreFileIsADirectory>(); },
                  true},
        FaultCase{"UnreadableFile", [] { return std::make_unique<UnreadableFile>(); }, false},
        FaultCase{"TooLargeToBeAScoreFile",
                  [] { return std::make_unique<TooLargeToBeAScoreFile>(); }, true},
        FaultCase{"DataFolderCannotBeMade",
                  [] { return std::make_unique<DataFolderCannotBeMade>(); }, false},
        FaultCase{"DiskFullHalfWay", [] { return std::make_unique<DiskFullHalfWay>(); }, true}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// ---- The process killed during the save

// Runs the program's close in a child process, which ends with the event loop's exit code.
// The child runs at the lowest priority, so that a parent on the same processor that waits
// for a step of the save gets to act right after that step.
pid_t CloseInChild(int holdAtRename = -1) {
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    holdAtRenameFd = holdAtRename;
    ::setpriority(PRIO_PROCESS, 0, 19);
    QTimer::singleShot(0, [] { frmPomppeli->close(); });
    ::_exit(TheApplication().exec());
}

// Keeps this process, and the children it starts, on the one processor it runs on now.
class OneProcessor {
public:
    OneProcessor() {
        ::sched_getaffinity(0, sizeof saved_, &saved_);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(::sched_getcpu(), &one);
        ::sched_setaffinity(0, sizeof one, &one);
    }
    ~OneProcessor() { ::sched_setaffinity(0, sizeof saved_, &saved_); }

private:
    cpu_set_t saved_{};
};

class KilledDuringTheSave : public StartedFromAnEarlierFile {
protected:
    // The bytes that a save left to itself writes, from a child closing with a data folder
    // of its own.
    std::string WholeNewFile() {
        const QString elsewhere = scratch_.file(QStringLiteral("kokonainen"));
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(elsewhere));
        const pid_t child = CloseInChild();
        const std::string ended = WaitForChild(child);
        qputenv("XDG_DATA_HOME", dataHome);
        EXPECT_EQ(ended, "exit 0");
        const std::string bytes =
            ReadFile(elsewhere + QStringLiteral("/hurjapomppeli/Pomppeli.scr"));
        QDir(elsewhere).removeRecursively();
        return bytes;
    }

    // Removes what killed saves left behind; returns how many there were.
    int RemoveTemporaryFiles() {
        int found = 0;
        const QDir folder(scratch_.dataFolder());
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (name.toStdString().rfind(kTemporaryPrefix, 0) == 0)
                found += QFile::remove(folder.filePath(name)) ? 1 : 0;
        return found;
    }
};

TEST_F(KilledDuringTheSave, LeavesTheEarlierFileOrTheNewOneWhole) {
    const std::string whole = WholeNewFile();
    ASSERT_FALSE(whole.empty());
    ASSERT_NE(whole, earlier_);

    // Steps of the save: the temporary file, then the score file itself. (The lock file
    // beside them is made before either.)
    const struct {
        const char* step;
        std::uint32_t mask;
        std::string name;
        bool whole;
    } killPoints[] = {
        {"a file created or written", IN_CREATE | IN_MODIFY, kTemporaryPrefix, false},
        {"first bytes written", IN_MODIFY, kTemporaryPrefix, false},
        {"a written file closed", IN_CLOSE_WRITE, kTemporaryPrefix, false},
        {"the score file in its place", IN_MOVED_TO | IN_CLOSE_WRITE, "Pomppeli.scr", true},
    };
    constexpr int kRounds = 3;
    OneProcessor oneProcessor;
    int killedMidSave = 0;
    for (const auto& point : killPoints) {
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(testing::Message() << "killed at: " << point.step << ", round " << round);
            ASSERT_TRUE(WriteFile(scratch_.scoreFile(), earlier_));
            DirectoryWatch watch(scratch_.dataFolder());
            const pid_t child = CloseInChild();
            const bool reached = watch.WaitFor(point.mask, point.name, point.whole, 10000);
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(reached) << "the save never got there";
            if (WIFEXITED(status)) {
                EXPECT_EQ(WEXITSTATUS(status), 0) << "a save that was not stopped ends with 0";
            }

            const std::string onDisk = ReadFile(scratch_.scoreFile());
            EXPECT_TRUE(onDisk == earlier_ || onDisk == whole)
                << "a damaged file of " << onDisk.size() << " bytes";
            const int leftBehind = RemoveTemporaryFiles();
            EXPECT_LE(leftBehind, 1);
            // A temporary file left behind by a killed child: the kill came between its
            // creation and the rename, in the middle of the save.
            killedMidSave += WIFSIGNALED(status) && leftBehind == 1 && onDisk == earlier_;
        }
    }
    std::cout << "Killed in the middle of the save as it happened: " << killedMidSave << " of "
              << std::size(killPoints) * kRounds << std::endl;

    // And once surely in the middle: held at the rename, with the temporary file whole.
    {
        SCOPED_TRACE("killed at the rename");
        ASSERT_TRUE(WriteFile(scratch_.scoreFile(), earlier_));
        int reachedPipe[2];
        ASSERT_EQ(::pipe2(reachedPipe, O_CLOEXEC), 0);
        const pid_t child = CloseInChild(reachedPipe[1]);
        ::close(reachedPipe[1]);
        char reached = 0;
        const bool atRename = ::read(reachedPipe[0], &reached, 1) == 1;
        ::close(reachedPipe[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(atRename) << "the save never reached its rename";
        EXPECT_EQ(HowItEnded(status), "killed by signal " + std::to_string(SIGKILL));
        EXPECT_EQ(ReadFile(scratch_.scoreFile()), earlier_);
        EXPECT_EQ(RemoveTemporaryFiles(), 1) << "the killed save's temporary file";
    }

    // The next start reads what the last kill left: a whole file, earlier or new.
    windows_.reset();
    windows_.emplace();
    EXPECT_EQ(frmPomppeli->Kulku.ParhaatPisteet()[0], 1000);
    EXPECT_TRUE(frmPomppeli->Kulku.Asetukset().Taso == 33 || frmPomppeli->Kulku.Asetukset().Taso == 120) << frmPomppeli->Kulku.Asetukset().Taso;
}

// ---- Killed at every step of every save path, while another game saves

// Passes every call to the system, and stops the process once `stopAt` calls are done (0:
// before the first one): tells its parent through a pipe and waits there to be killed.
class StopAfterCalls : public score::SaveSystemCalls {
public:
    StopAfterCalls(int stopAt, int notifyFd) : stopAt_(stopAt), notifyFd_(notifyFd) {}

    int Open(const char* path, int flags, mode_t mode) override {
        Before();
        return After(score::SaveSystemCalls::Open(path, flags, mode));
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        Before();
        return After(score::SaveSystemCalls::Write(fd, data, size));
    }
    int Fsync(int fd) override {
        Before();
        return After(score::SaveSystemCalls::Fsync(fd));
    }
    int Close(int fd) override {
        Before();
        return After(score::SaveSystemCalls::Close(fd));
    }
    int Rename(const char* from, const char* to) override {
        Before();
        return After(score::SaveSystemCalls::Rename(from, to));
    }
    int Truncate(int fd, off_t length) override {
        Before();
        return After(score::SaveSystemCalls::Truncate(fd, length));
    }

private:
    void Before() {
        if (done_ == 0 && stopAt_ == 0)
            Stop();
    }
    template <typename Result> Result After(Result result) {
        const int savedErrno = errno;
        if (++done_ == stopAt_)
            Stop();
        errno = savedErrno;
        return result;
    }
    [[noreturn]] void Stop() {
        (void)!::write(notifyFd_, "x", 1);
        for (;;)
            ::pause();
    }

    int stopAt_;
    int notifyFd_;
    int done_ = 0;
};

// Runs `body` in a child process, as the unprivileged user where `unprivileged` and the test
// runs as root; the child ends with what `body` returns.
pid_t InChild(bool unprivileged, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    if (unprivileged && !DropRoot())
        ::_exit(kRootNotDropped);
    ::_exit(body());
}


score::NameBuffer Name(const std::string& text) {
    score::NameBuffer buffer{};
    std::copy(text.begin(), text.end(), buffer.begin());
    return buffer;
}

// What a save of `changes` over the file `bytes` writes.
std::string SavedOver(const std::string& bytes, const yhdistys::Muutokset& changes) {
    yhdistys::Tulokset onDisk;
    score::ParseScoreFile(bytes, onDisk.taulukko, onDisk.asetukset);
    const yhdistys::Tulokset merged = yhdistys::Yhdista(onDisk, changes);
    return score::WriteScoreFile(merged.taulukko, merged.asetukset);
}

enum class SavePath { Replace, InPlace, Import };

struct SavePathCase {
    const char* name;
    SavePath path;
    int calls; // the system calls of the save
};

void PrintTo(const SavePathCase& c, std::ostream* out) {
    *out << c.name;
}

class KilledAtEveryStep : public testing::TestWithParam<SavePathCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(scratch_.dataFolder()));
        // An unprivileged child must reach the data folder and its file.
        for (const QString& folder : {scratch_.path(), scratch_.file(QStringLiteral("data"))})
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    }
    void TearDown() override { ::chmod(Local(scratch_.dataFolder()).c_str(), 0755); }

    static std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

    ScratchDirectory scratch_;
};

TEST_P(KilledAtEveryStep, LeavesTheOldOrTheNewFileWholeAndTheOtherGamesSaveGoesThrough) {
    const SavePathCase& c = GetParam();
    const bool inPlace = c.path == SavePath::InPlace;
    const std::string scoreFile = Local(scratch_.scoreFile());
    const std::string dataFolder = Local(scratch_.dataFolder());
    score::ScoreTable table;
    for (int i = 0; i < score::kRows; ++i) {
        table.names[i] = Name("Vanha " + std::to_string(i));
        table.scores[i] = 1000 - 50 * i;
    }
    const score::GameSettings earlierSettings{1, 77, 4, 120};
    const std::string earlier = score::WriteScoreFile(table, earlierSettings);
    // The killed game enters a row and lowers the level (its file is shorter); the other
    // enters a row and changes the bonus.
    const yhdistys::Muutokset killedGames{{{Name("AAAA"), 975}}, {1, 77, 4, 33}, earlierSettings};
    const yhdistys::Muutokset otherGames{{{Name("BBBB"), 925}}, {1, 77, 9, 120}, earlierSettings};
    // The other game's own table holds its row already; it is written as it is where there
    // is no file.
    const yhdistys::Tulokset otherGamesOwn{yhdistys::YhdistaTaulukko(table, otherGames.uudetRivit),
                                           otherGames.asetukset};
    const std::string killedGamesFile = SavedOver(earlier, killedGames);

    // What the other game's save may leave: over the earlier file, or over the new one.
    std::vector<std::string> expected;
    if (c.path == SavePath::Import) {
        // Killed before its rename, the copy left no file, and the other game writes its own.
        expected = {score::WriteScoreFile(otherGamesOwn.taulukko, otherGamesOwn.asetukset),
                    SavedOver(earlier, otherGames)};
    } else {
        expected = {SavedOver(earlier, otherGames), SavedOver(killedGamesFile, otherGames)};
    }

    OneProcessor oneProcessor;
    for (int stopAt = 0; stopAt <= c.calls; ++stopAt) {
        SCOPED_TRACE(testing::Message() << "killed after " << stopAt << " calls");
        ::chmod(dataFolder.c_str(), 0755);
        QFile::remove(scratch_.scoreFile());
        QFile::remove(scratch_.file(QStringLiteral("Pomppeli.scr")));
        if (c.path == SavePath::Import) {
            ASSERT_TRUE(WriteFile(scratch_.file(QStringLiteral("Pomppeli.scr")), earlier));
        } else {
            ASSERT_TRUE(WriteFile(scratch_.scoreFile(), earlier));
            ASSERT_EQ(::chmod(scoreFile.c_str(), 0666), 0);
        }
        if (inPlace) {
            ASSERT_EQ(::chmod(dataFolder.c_str(), 0555), 0);
        }

        int stopped[2];
        ASSERT_EQ(::pipe2(stopped, O_CLOEXEC), 0);
        const pid_t killed = InChild(inPlace, [&] {
            StopAfterCalls calls(stopAt, stopped[1]);
            if (c.path == SavePath::Import)
                tulostiedosto::Load(calls);
            else
                tulostiedosto::Save({table, killedGames.asetukset}, killedGames, calls);
            return 4; // the save was meant to stop before it ended
        });
        ::close(stopped[1]);
        char reached = 0;
        const bool stoppedThere = ::read(stopped[0], &reached, 1) == 1;
        ::close(stopped[0]);
        if (!stoppedThere) {
            ::kill(killed, SIGKILL);
            ::waitpid(killed, nullptr, 0);
            ADD_FAILURE() << "the save never got there";
            continue;
        }

        // The other game saves while the killed one holds the lock: it waits for it.
        DirectoryWatch watch(scratch_.dataFolder());
        const pid_t other = InChild(
            inPlace, [&] { return tulostiedosto::Save(otherGamesOwn, otherGames).ok ? 0 : 1; });
        // The folder itself opened: its lock is the one that every game takes first.
        EXPECT_TRUE(watch.WaitFor(IN_OPEN, "", true, 10000))
            << "the other game never came to the lock";
        ::kill(killed, SIGKILL);
        ::waitpid(killed, nullptr, 0);
        EXPECT_EQ(WaitForChild(other), "exit 0") << "the other game's save failed";

        const std::string onDisk = ReadFile(scratch_.scoreFile());
        EXPECT_TRUE(onDisk == expected[0] || onDisk == expected[1])
            << "a file of " << onDisk.size() << " bytes";
        ScoreLock lock(scoreFile);
        EXPECT_TRUE(lock.Acquire(0)) << "the next save can take the lock at once";
        lock.Release();
        // The lock file stays where it could be made (root makes it in the read-only folder
        // too); nothing else but the score file may.
        QStringList left =
            QDir(scratch_.dataFolder())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        left.removeOne(QStringLiteral("Pomppeli.scr.lock"));
        EXPECT_EQ(left, QStringList{QStringLiteral("Pomppeli.scr")})
            << "the other game's save removed what the killed one left";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, KilledAtEveryStep,
    testing::Values(
        // A temporary file created, written, flushed, closed, renamed over the file, then
        // the folder opened, flushed and closed.
        SavePathCase{"Replace", SavePath::Replace, 8},
        // The temporary file refused, then the file opened, written, cut, flushed, closed.
        SavePathCase{"InPlace", SavePath::InPlace, 6},
        // The old file of the working folder copied in as a replacement is.
        SavePathCase{"Import", SavePath::Import, 8}),
    [](const testing::TestParamInfo<SavePathCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Each write takes a while, so that two saves begun together overlap unless the lock keeps
// them apart.
class SlowWrites : public score::SaveSystemCalls {
public:
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        ::usleep(150 * 1000);
        return score::SaveSystemCalls::Write(fd, data, size);
    }
};

// Two players whose score files are symbolic links to one shared file save at once: both
// saves succeed and the shared file holds both rows.
TEST(TwoGamesThroughLinks, SavingAtOnceKeepBothRows) {
    ScratchDirectory scratch;
    const std::string shared =
        QFile::encodeName(scratch.file(QStringLiteral("shared"))).toStdString();
    ASSERT_TRUE(QDir().mkpath(scratch.file(QStringLiteral("shared"))));
    score::ScoreTable table;
    for (int i = 0; i < score::kRows; ++i) {
        table.names[i] = Name("Yhteinen " + std::to_string(i));
        table.scores[i] = 1000 - 50 * i;
    }
    const score::GameSettings settings{1, 77, 4, 120};
    ASSERT_TRUE(WriteFile(QFile::decodeName(shared.c_str()) + QStringLiteral("/Pomppeli.scr"),
                          score::WriteScoreFile(table, settings)));
    const std::vector<std::pair<std::string, std::string>> players = {{"eka", "Ensimmainen"},
                                                                      {"toka", "Toinen"}};
    std::vector<pid_t> games;
    for (std::size_t i = 0; i < players.size(); ++i) {
        const std::string home =
            QFile::encodeName(scratch.file(QString::fromStdString(players[i].first))).toStdString();
        ASSERT_TRUE(
            QDir().mkpath(QFile::decodeName(home.c_str()) + QStringLiteral("/hurjapomppeli")));
        ASSERT_EQ(::symlink((shared + "/Pomppeli.scr").c_str(),
                            (home + "/hurjapomppeli/Pomppeli.scr").c_str()),
                  0);
        const yhdistys::Rivi row{Name(players[i].second), static_cast<std::int32_t>(960 - 20 * i)};
        games.push_back(InChild(false, [&] {
            ::setenv("XDG_DATA_HOME", home.c_str(), 1);
            SlowWrites calls;
            const yhdistys::Tulokset own{yhdistys::YhdistaTaulukko(table, {row}), settings};
            return tulostiedosto::Save(own, {{row}, settings, settings}, calls).ok ? 0 : 1;
        }));
    }
    for (const pid_t game : games)
        EXPECT_EQ(WaitForChild(game), "exit 0") << "a save failed";
    score::ScoreTable onDisk;
    score::GameSettings onDiskSettings;
    score::ParseScoreFile(
        ReadFile(QFile::decodeName(shared.c_str()) + QStringLiteral("/Pomppeli.scr")), onDisk,
        onDiskSettings);
    EXPECT_EQ(onDisk.names[1], Name("Ensimmainen"));
    EXPECT_EQ(onDisk.names[2], Name("Yhteinen 1"));
    EXPECT_EQ(onDisk.names[3], Name("Toinen")) << "one game's row was lost";
}

} // namespace

namespace {

// The flush of a write in place fails once, after the bytes went in.
class FlushFailsOnce : public score::SaveSystemCalls {
public:
    int Fsync(int fd) override {
        if (failed_)
            return score::SaveSystemCalls::Fsync(fd);
        failed_ = true;
        errno = EIO;
        return -1;
    }

private:
    bool failed_ = false;
};

// A save in place whose flush fails after the write reports the failure, but the row that it
// wrote is in the file; the game's next save writes the file again without entering the row
// a second time, so no other player's row is pushed off.
TEST(AFailedFlush, AfterTheWriteInPlaceLeavesTheRowInTheFileOnce) {
    ScratchDirectory scratch;
    ASSERT_TRUE(QDir().mkpath(scratch.dataFolder()));
    const std::string folder = QFile::encodeName(scratch.dataFolder()).toStdString();
    const std::string file = QFile::encodeName(scratch.scoreFile()).toStdString();
    score::ScoreTable table;
    for (int i = 0; i < score::kRows; ++i) {
        table.names[i] = Name("Vanha " + std::to_string(i));
        table.scores[i] = 1000 - 50 * i;
    }
    const score::GameSettings settings{1, 77, 4, 120};
    ASSERT_TRUE(WriteFile(scratch.scoreFile(), score::WriteScoreFile(table, settings)));
    for (const QString& open : {scratch.path(), scratch.file(QStringLiteral("data"))})
        ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0); // no temporary file: the write is in place
    const yhdistys::Rivi row{Name("Uusi"), 975};
    const pid_t game = InChild(true, [&] {
        // As the main window keeps its rows: pending until a save leaves them in the file.
        std::vector<yhdistys::Rivi> pending{row};
        const yhdistys::Tulokset own{yhdistys::YhdistaTaulukko(table, pending), settings};
        FlushFailsOnce calls;
        const tulostiedosto::SaveResult first =
            tulostiedosto::Save(own, {pending, settings, settings}, calls);
        if (first.ok)
            return 1; // the failure was not reported
        if (first.inFile)
            pending.clear();
        return tulostiedosto::Save(own, {pending, settings, settings}).ok ? 0 : 2;
    });
    const std::string ended = WaitForChild(game);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(ended, "exit 0") << "1: the failure not reported, 2: the next save failed";
    score::ScoreTable onDisk;
    score::GameSettings onDiskSettings;
    score::ParseScoreFile(ReadFile(scratch.scoreFile()), onDisk, onDiskSettings);
    EXPECT_EQ(onDisk, yhdistys::YhdistaTaulukko(table, {row})) << "the row entered twice";
}

} // namespace
