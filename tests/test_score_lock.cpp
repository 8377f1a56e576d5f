// SPDX-License-Identifier: MIT
// The lock that games take in turn to save the score file: held by one process at a time,
// free as soon as its holder ends however it ends, and never blocked for good by what
// stands under its name.
#include "ChildStatus.h"
#include "TemporaryFolder.h"
#include "Unprivileged.h"

#include "core/ScoreLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sched.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ScoreLockTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = MakeTemporaryFolder("pomppeli-lock");
        ASSERT_FALSE(dir_.empty());
        scoreFile_ = (dir_ / "Pomppeli.scr").string();
        lockFile_ = scoreFile_ + ".lock";
    }

    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }

    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
    std::string scoreFile_;
    std::string lockFile_;
};

// A child process that takes the lock, tells so through a pipe and holds it until its
// parent ends it: by a byte on the other pipe (it lets go and ends) or by a kill.
class Holder {
public:
    explicit Holder(const std::string& scoreFile, bool asNobody = false) {
        int toParent[2], toChild[2];
        if (::pipe(toParent) != 0 || ::pipe(toChild) != 0)
            std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toParent[0]);
            ::close(toChild[1]);
            if (asNobody && !DropRoot())
                ::_exit(2);
            ScoreLock lock(scoreFile);
            const char held = lock.Acquire(5000) ? 'y' : 'n';
            (void)!::write(toParent[1], &held, 1);
            char go;
            (void)!::read(toChild[0], &go, 1);
            lock.Release();
            ::_exit(0);
        }
        ::close(toParent[1]);
        ::close(toChild[0]);
        toChild_ = toChild[1];
        char held = 0;
        held_ = ::read(toParent[0], &held, 1) == 1 && held == 'y';
        ::close(toParent[0]);
    }
    ~Holder() {
        if (pid_ > 0)
            Kill();
    }

    bool held() const { return held_; }

    void LetGo() {
        (void)!::write(toChild_, "x", 1);
        Wait();
    }

    void Kill() {
        ::kill(pid_, SIGKILL);
        Wait();
    }

private:
    void Wait() {
        ::close(toChild_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int toChild_ = -1;
    bool held_ = false;
};

// The lock file is made once and stays: every game that comes later opens that one file.
TEST_F(ScoreLockTest, IsHeldByOneAtATimeAndItsFileStays) {
    ScoreLock first(scoreFile_);
    ASSERT_TRUE(first.Acquire(0));
    struct stat made {};
    ASSERT_EQ(::lstat(lockFile_.c_str(), &made), 0);
    EXPECT_TRUE(S_ISREG(made.st_mode));
    first.Release();
    struct stat after {};
    ASSERT_EQ(::lstat(lockFile_.c_str(), &after), 0) << "let go, the lock file stays";
    EXPECT_EQ(after.st_ino, made.st_ino);
    Holder holder(scoreFile_);
    ASSERT_TRUE(holder.held());
    ScoreLock second(scoreFile_);
    EXPECT_FALSE(second.Acquire(0)) << "held by a live process";
    EXPECT_FALSE(second.Acquire(50));
    holder.LetGo();
    EXPECT_TRUE(second.Acquire(0)) << "free once its holder let go";
}

TEST_F(ScoreLockTest, AKilledHoldersLockIsFreeAtOnce) {
    Holder holder(scoreFile_);
    ASSERT_TRUE(holder.held());
    ASSERT_TRUE(fs::exists(lockFile_));
    holder.Kill();
    EXPECT_TRUE(fs::exists(lockFile_)) << "the kill left the lock file";
    ScoreLock lock(scoreFile_);
    EXPECT_TRUE(lock.Acquire(0));
}

// Whatever stands under the lock's name, the lock is free at once, and nothing outside the
// folder is touched.
TEST_F(ScoreLockTest, NothingUnderItsNameBlocksIt) {
    const std::string elsewhere = (dir_ / "elsewhere").string();
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"an empty file", [&] { Write(lockFile_, ""); }},
        {"a file with another lock's contents", [&] { Write(lockFile_, "12345\nx\ny\n"); }},
        {"an empty folder", [&] { fs::create_directory(lockFile_); }},
        {"a folder with a file in it",
         [&] {
             fs::create_directory(lockFile_);
             Write(lockFile_ + "/inside", "inside");
         }},
        {"a dangling link", [&] { fs::create_symlink(elsewhere, lockFile_); }},
        {"a link to a file",
         [&] {
             Write(elsewhere, "elsewhere");
             fs::create_symlink(elsewhere, lockFile_);
         }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lockFile_.c_str(), 0644), 0); }},
    };
    Write(scoreFile_, "score file");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        ScoreLock lock(scoreFile_);
        EXPECT_TRUE(lock.Acquire(0));
        lock.Release();
        EXPECT_EQ(Read(scoreFile_), "score file");
        if (fs::exists(elsewhere)) {
            EXPECT_EQ(Read(elsewhere), "elsewhere");
            fs::remove(elsewhere);
        }
        std::error_code ignored;
        fs::remove_all(lockFile_, ignored);
    }
}

// Where no lock file can be made, the folder's lock alone is the lock, for every game there.
TEST_F(ScoreLockTest, WhereNoLockFileCanBeMadeTheFolderCarriesIt) {
    if (::geteuid() == 0)
        fs::permissions(dir_, fs::perms::all);
    Write(scoreFile_, "score file");
    ASSERT_EQ(::chmod(scoreFile_.c_str(), 0666), 0);
    fs::create_directory(lockFile_);
    Write(lockFile_ + "/inside", "inside"); // cannot be removed: no lock file either
    Holder holder(scoreFile_, true);
    ASSERT_TRUE(holder.held());
    ScoreLock lock(scoreFile_);
    EXPECT_FALSE(lock.Acquire(0)) << "the holder holds the folder's lock";
    holder.LetGo();
    EXPECT_TRUE(lock.Acquire(0));
    EXPECT_EQ(Read(scoreFile_), "score file");
}

TEST_F(ScoreLockTest, InAReadOnlyFolderTheFolderCarriesIt) {
    Write(scoreFile_, "score file");
    ASSERT_EQ(::chmod(scoreFile_.c_str(), 0666), 0);
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    // 0: as expected; otherwise the step that went wrong.
    const int result = AsUnprivilegedUser([this] {
        Holder holder(scoreFile_);
        if (!holder.held())
            return 1; // a read-only folder kept the lock from being held
        ScoreLock lock(scoreFile_);
        if (lock.Acquire(0))
            return 2; // held twice
        holder.LetGo();
        if (!lock.Acquire(0))
            return 3;
        return fs::exists(lockFile_) ? 4 : 0;
    });
    EXPECT_EQ(result, 0);
}

// Two processes count up one number in a file, each under the lock, many times: no count is
// lost, and the one lock file stays.
TEST_F(ScoreLockTest, TwoProcessesNeverHoldItAtOnce) {
    const std::string counter = (dir_ / "counter").string();
    Write(counter, "0");
    constexpr int kRounds = 100;
    pid_t children[2];
    for (pid_t& child : children) {
        child = ::fork();
        if (child == 0) {
            for (int i = 0; i < kRounds; ++i) {
                ScoreLock lock(scoreFile_);
                if (!lock.Acquire(5000))
                    ::_exit(1);
                const int value = std::stoi(Read(counter));
                Write(counter, std::to_string(value + 1));
            }
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        EXPECT_EQ(WaitForChild(child), "exit 0");
    }
    EXPECT_EQ(Read(counter), std::to_string(2 * kRounds));
    EXPECT_TRUE(fs::is_regular_file(lockFile_));
}

} // namespace

namespace {

// Where each player's score file is a symbolic link to one shared file, the games take one
// lock, beside the shared file; also before that file exists, and through a chain of links.
TEST_F(ScoreLockTest, GamesReachingOneFileThroughLinksTakeOneLock) {
    const fs::path shared = dir_ / "shared";
    fs::create_directories(shared);
    fs::create_directories(dir_ / "a");
    fs::create_directories(dir_ / "b");
    fs::create_directories(dir_ / "c");
    const std::string viaA = (dir_ / "a" / "Pomppeli.scr").string();
    const std::string viaB = (dir_ / "b" / "Pomppeli.scr").string();
    const std::string viaC = (dir_ / "c" / "Pomppeli.scr").string();
    fs::create_symlink(shared / "Pomppeli.scr", viaA);
    fs::create_symlink("../shared/Pomppeli.scr", viaB); // relative to the link's folder
    fs::create_symlink(viaB, viaC);                     // a link to a link
    for (const bool sharedFileExists : {false, true}) {
        SCOPED_TRACE(sharedFileExists);
        if (sharedFileExists)
            Write((shared / "Pomppeli.scr").string(), "score file");
        ScoreLock first(viaA);
        ASSERT_TRUE(first.Acquire(0));
        EXPECT_TRUE(fs::is_regular_file(shared / "Pomppeli.scr.lock"));
        for (const std::string& other : {viaB, viaC, viaA}) {
            ScoreLock second(other);
            EXPECT_FALSE(second.Acquire(0)) << other << " took the lock that " << viaA << " holds";
        }
        first.Release();
        ScoreLock second(viaC);
        EXPECT_TRUE(second.Acquire(0));
        EXPECT_FALSE(fs::exists(dir_ / "c" / "Pomppeli.scr.lock"));
    }
}

} // namespace

namespace {

// A UNIX socket bound under `path`; its descriptor, which stays open.
int BindSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    return fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
               ? fd
               : -1;
}

// Whatever stands under the lock's name, also before the first save made a score file, the
// lock is held, and by one game at a time.
TEST_F(ScoreLockTest, WhatStandsUnderItsNameNeitherSkipsNorBlocksIt) {
    struct Case {
        const char* name;
        std::function<void(const std::string& lockFile)> make;
    };
    const Case cases[] = {
        {"a folder that is not empty",
         [](const std::string& lockFile) {
             fs::create_directories(lockFile);
             Write(lockFile + "/inside", "x");
         }},
        {"a UNIX socket", [](const std::string& lockFile) { ASSERT_GE(BindSocket(lockFile), 0); }},
    };
    for (const Case& c : cases) {
        for (const bool scoreFileExists : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (scoreFileExists ? ", a score file" : ""));
            std::error_code ignored;
            fs::remove_all(lockFile_, ignored);
            fs::remove(scoreFile_, ignored);
            c.make(lockFile_);
            if (scoreFileExists)
                Write(scoreFile_, "score file");
            ScoreLock first(scoreFile_);
            ASSERT_TRUE(first.Acquire(0)) << "a save would fail";
            ScoreLock second(scoreFile_);
            EXPECT_FALSE(second.Acquire(0)) << "held twice";
            first.Release();
            EXPECT_TRUE(second.Acquire(0));
        }
    }
}

} // namespace

namespace {

// Three processes take the lock again and again as fast as they can, and count how often one
// finds another inside: never.
TEST_F(ScoreLockTest, ThreeProcessesRacingForItNeverMeetInside) {
    struct Shared {
        std::atomic<int> inside;
        std::atomic<int> overlaps;
        std::atomic<int> taken;
    };
    void* memory =
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    Shared* shared = new (memory) Shared{{0}, {0}, {0}};
    constexpr int kTakes = 300;
    pid_t children[3];
    for (pid_t& child : children) {
        child = ::fork();
        if (child == 0) {
            ScoreLock lock(scoreFile_);
            for (int taken = 0; taken < kTakes;) {
                if (!lock.Acquire(0))
                    continue;
                if (shared->inside.fetch_add(1) != 0)
                    shared->overlaps.fetch_add(1);
                ::sched_yield(); // a moment inside, as a save takes
                shared->inside.fetch_sub(1);
                lock.Release();
                ++taken;
                shared->taken.fetch_add(1);
            }
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        EXPECT_EQ(WaitForChild(child), "exit 0");
    }
    EXPECT_EQ(shared->taken.load(), 3 * kTakes);
    EXPECT_EQ(shared->overlaps.load(), 0);
    ::munmap(memory, sizeof(Shared));
}

} // namespace

namespace {

// A game that holds the lock with a folder that is not empty under the lock file's name, and
// no score file yet, saves the first score file: a game that comes now still finds the lock
// held. (Locking the score file when there is one, and the folder when there is none, let
// the second game in.)
TEST_F(ScoreLockTest, AScoreFileMadeUnderTheLockDoesNotLetASecondGameIn) {
    fs::create_directory(lockFile_);
    Write(lockFile_ + "/inside", "inside");
    Holder holder(scoreFile_);
    ASSERT_TRUE(holder.held());
    Write(scoreFile_, "the holder's save");
    ScoreLock second(scoreFile_);
    EXPECT_FALSE(second.Acquire(0)) << "two games hold the lock";
    holder.LetGo();
    EXPECT_TRUE(second.Acquire(0));
    EXPECT_EQ(Read(lockFile_ + "/inside"), "inside") << "a folder that is not empty stays";
}

// A folder that its own user may not read (mode 0300) cannot be locked; there the lock file
// is the lock, and where something stands under its name that only the folder's holder may
// clear, the lock is not held at all: a save without it would not be alone.
TEST_F(ScoreLockTest, WithoutTheFolderItsLockFileIsTheLockAndNothingElse) {
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir_.c_str(), kNobody, kNobody), 0);
    }
    // 0: as expected; otherwise the step that went wrong.
    const int result = AsUnprivilegedUser([this] {
        if (::chmod(dir_.c_str(), 0300) != 0)
            return 1;
        {
            Holder holder(scoreFile_);
            if (!holder.held())
                return 2; // the lock file could have been the lock
            ScoreLock lock(scoreFile_);
            if (lock.Acquire(0))
                return 3; // held twice
        }
        if (::unlink(lockFile_.c_str()) != 0 || ::mkdir(lockFile_.c_str(), 0700) != 0)
            return 4;
        Write(lockFile_ + "/inside", "inside");
        ScoreLock lock(scoreFile_);
        if (lock.Acquire(0))
            return 5; // held without mutual exclusion
        return Read(lockFile_ + "/inside") == "inside" ? 0 : 6; // left as it was
    });
    EXPECT_EQ(result, 0);
}

// A game stopped after it found something else under the lock file's name and before it
// cleared it: it holds the folder's lock then, so a second game cannot clear the name, make
// a lock file and hold it, and then lose it to the first game's clearing.
TEST_F(ScoreLockTest, AGameClearingItsNameKeepsEveryOtherOut) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lockFile_.c_str(), 0644), 0); }},
        {"an empty folder", [&] { fs::create_directory(lockFile_); }},
        {"a dangling link", [&] { fs::create_symlink(dir_ / "nowhere", lockFile_); }},
        {"a UNIX socket", [&] { ASSERT_GE(BindSocket(lockFile_), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        fs::remove_all(lockFile_, ignored);
        c.make();
        int stopped[2], goOn[2], result[2];
        ASSERT_EQ(::pipe(stopped), 0);
        ASSERT_EQ(::pipe(goOn), 0);
        ASSERT_EQ(::pipe(result), 0);
        const pid_t clearing = ::fork();
        if (clearing == 0) {
            struct StopBeforeClearing : ScoreLock::Steps {
                int stopped, goOn;
                void BeforeClearing(const std::string&) override {
                    char go;
                    (void)!::write(stopped, "s", 1);
                    (void)!::read(goOn, &go, 1);
                }
            } steps;
            steps.stopped = stopped[1];
            steps.goOn = goOn[0];
            ScoreLock lock(scoreFile_, &steps);
            const char held = lock.Acquire(5000) ? 'y' : 'n';
            (void)!::write(result[1], &held, 1);
            char end;
            (void)!::read(goOn[0], &end, 1); // holds it until told
            ::_exit(0);
        }
        char byte = 0;
        ASSERT_EQ(::read(stopped[0], &byte, 1), 1) << "the game never found the name taken";
        ScoreLock second(scoreFile_);
        EXPECT_FALSE(second.Acquire(0)) << "the second game got in while the name was cleared";
        second.Release();
        (void)!::write(goOn[1], "g", 1);
        ASSERT_EQ(::read(result[0], &byte, 1), 1);
        EXPECT_EQ(byte, 'y') << "the clearing game did not get the lock";
        EXPECT_FALSE(second.Acquire(0)) << "held twice";
        (void)!::write(goOn[1], "e", 1);
        ASSERT_EQ(::waitpid(clearing, nullptr, 0), clearing);
        EXPECT_TRUE(second.Acquire(0));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lockFile_)));
        for (int fd : {stopped[0], stopped[1], goOn[0], goOn[1], result[0], result[1]})
            ::close(fd);
    }
}

} // namespace
