#include "core/ScoreFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace score;

namespace {

constexpr uid_t kNobody = 65534;

std::string AllByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

class ScoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pomppeli-scorefile-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = (dir_ / kFileName).string();
    }

    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }

    void WriteEarlierFile(const std::string& bytes) {
        std::ofstream out(path_, std::ios::binary);
        out << bytes;
        ASSERT_TRUE(out.good());
    }

    std::string OnDisk() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::vector<std::string> FilesInDirectory() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path dir_;
    std::string path_;
    const std::string earlier_ = "earlier file, whole\n" + AllByteValues();
    const std::string replacement_ = "replacement bytes " + std::string(5000, 'r');
};

// ---- Reading --------------------------------------------------------------------------------

TEST_F(ScoreFileTest, MissingFileCannotBeRead) {
    EXPECT_EQ(ReadWholeFile(path_), std::nullopt);
}

TEST_F(ScoreFileTest, DirectoryCannotBeRead) {
    fs::create_directory(path_);
    EXPECT_EQ(ReadWholeFile(path_), std::nullopt);
}

TEST_F(ScoreFileTest, ReadGivesEveryByte) {
    for (const std::string& bytes : {std::string(), AllByteValues(), std::string(10000, '\0')}) {
        WriteEarlierFile(bytes);
        EXPECT_EQ(ReadWholeFile(path_), bytes);
    }
}

// ---- Saving ---------------------------------------------------------------------------------

TEST_F(ScoreFileTest, SaveCreatesAndReplacesTheFileAndLeavesNothingElse) {
    ASSERT_TRUE(SaveFileAtomically(path_, earlier_));
    EXPECT_EQ(OnDisk(), earlier_);
    ASSERT_TRUE(SaveFileAtomically(path_, replacement_));
    EXPECT_EQ(OnDisk(), replacement_);
    ASSERT_TRUE(SaveFileAtomically(path_, ""));
    EXPECT_EQ(OnDisk(), "");
    EXPECT_EQ(FilesInDirectory(), std::vector<std::string>{kFileName});
}

TEST_F(ScoreFileTest, SaveIntoMissingDirectoryFails) {
    const std::string path = (dir_ / "no-such-directory" / kFileName).string();
    EXPECT_FALSE(SaveFileAtomically(path, replacement_));
    EXPECT_TRUE(FilesInDirectory().empty());
}

TEST_F(ScoreFileTest, SaveOverADirectoryFailsAndCleansUp) {
    fs::create_directory(path_);
    EXPECT_FALSE(SaveFileAtomically(path_, replacement_));
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_EQ(FilesInDirectory(), std::vector<std::string>{kFileName});
}

// Root may write into a read-only directory, so the save runs in a child that has given up
// its privileges first.
TEST_F(ScoreFileTest, SaveIntoReadOnlyDirectoryFailsAndKeepsTheEarlierFile) {
    WriteEarlierFile(earlier_);
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(2);
        ::_exit(SaveFileAtomically(path_, replacement_) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not drop privileges";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save should have failed";
    EXPECT_EQ(OnDisk(), earlier_);
    EXPECT_EQ(FilesInDirectory(), std::vector<std::string>{kFileName});
}

// ---- Injected failures ----------------------------------------------------------------------

enum class Fault { None, Open, WriteHalfway, Fsync, Close, Rename };

// Passes every call to the system except the one chosen to fail; writes go out in small
// pieces with an interruption now and then, as a real disk may deliver them.
class FaultyCalls : public SaveSystemCalls {
public:
    explicit FaultyCalls(Fault fault, std::size_t failAfterBytes = 0)
        : fault_(fault), failAfterBytes_(failAfterBytes) {}

    int Open(const char* path, int flags, mode_t mode) override {
        return Fail(Fault::Open, EACCES) ? -1 : SaveSystemCalls::Open(path, flags, mode);
    }

    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (++writeCalls_ % 3 == 0) {
            errno = EINTR;
            return -1;
        }
        if (fault_ == Fault::WriteHalfway && written_ >= failAfterBytes_) {
            errno = ENOSPC;
            return -1;
        }
        std::size_t piece = std::min<std::size_t>(size, 333);
        if (fault_ == Fault::WriteHalfway)
            piece = std::min(piece, failAfterBytes_ - written_);
        const ssize_t result = SaveSystemCalls::Write(fd, data, piece);
        if (result > 0)
            written_ += static_cast<std::size_t>(result);
        return result;
    }

    int Fsync(int fd) override { return Fail(Fault::Fsync, EIO) ? -1 : SaveSystemCalls::Fsync(fd); }

    int Close(int fd) override {
        const int result = SaveSystemCalls::Close(fd); // the descriptor goes away either way
        return Fail(Fault::Close, EIO) ? -1 : result;
    }

    int Rename(const char* from, const char* to) override {
        return Fail(Fault::Rename, EXDEV) ? -1 : SaveSystemCalls::Rename(from, to);
    }

    std::size_t written() const { return written_; }

private:
    bool Fail(Fault which, int error) {
        if (fault_ != which)
            return false;
        errno = error;
        return true;
    }

    Fault fault_;
    std::size_t failAfterBytes_;
    std::size_t written_ = 0;
    int writeCalls_ = 0;
};

TEST_F(ScoreFileTest, SaveInPiecesWithInterruptionsWritesEveryByte) {
    WriteEarlierFile(earlier_);
    FaultyCalls calls(Fault::None);
    ASSERT_TRUE(SaveFileAtomically(path_, replacement_, calls));
    EXPECT_EQ(calls.written(), replacement_.size());
    EXPECT_EQ(OnDisk(), replacement_);
    EXPECT_EQ(FilesInDirectory(), std::vector<std::string>{kFileName});
}

TEST_F(ScoreFileTest, AnyFailingStepKeepsTheEarlierFileAndRemovesTheTemporary) {
    const struct {
        const char* what;
        Fault fault;
        std::size_t failAfterBytes;
    } cases[] = {
        {"cannot create", Fault::Open, 0},
        {"disk full at once", Fault::WriteHalfway, 0},
        {"disk full half-way", Fault::WriteHalfway, 2500},
        {"disk full before the last byte", Fault::WriteHalfway, 5017},
        {"flush to disk fails", Fault::Fsync, 0},
        {"close reports a lost write", Fault::Close, 0},
        {"rename fails", Fault::Rename, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteEarlierFile(earlier_);
        FaultyCalls calls(c.fault, c.failAfterBytes);
        EXPECT_FALSE(SaveFileAtomically(path_, replacement_, calls));
        EXPECT_EQ(OnDisk(), earlier_);
        EXPECT_EQ(FilesInDirectory(), std::vector<std::string>{kFileName});
    }
}

// ---- A process killed during the save -------------------------------------------------------

enum class StopPoint { HalfWritten, BeforeRename };

// Stops the saving process at one point: tells the parent through a pipe, then waits there
// until it is killed.
class StoppingCalls : public SaveSystemCalls {
public:
    StoppingCalls(StopPoint point, int notifyFd) : point_(point), notifyFd_(notifyFd) {}

    // Writes the first half of the bytes, and stops at the next write.
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (point_ == StopPoint::HalfWritten && wroteHalf_)
            StopHere();
        wroteHalf_ = true;
        return SaveSystemCalls::Write(fd, data, point_ == StopPoint::HalfWritten ? size / 2 : size);
    }

    int Rename(const char* from, const char* to) override {
        if (point_ == StopPoint::BeforeRename)
            StopHere();
        return SaveSystemCalls::Rename(from, to);
    }

private:
    [[noreturn]] void StopHere() {
        const char reached = 'x';
        if (::write(notifyFd_, &reached, 1) != 1)
            ::_exit(3);
        for (;;)
            ::pause();
    }

    StopPoint point_;
    int notifyFd_;
    bool wroteHalf_ = false;
};

TEST_F(ScoreFileTest, ProcessKilledMidSaveLeavesTheEarlierFileWhole) {
    for (StopPoint point : {StopPoint::HalfWritten, StopPoint::BeforeRename}) {
        SCOPED_TRACE(point == StopPoint::HalfWritten ? "half written" : "before rename");
        WriteEarlierFile(earlier_);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            StoppingCalls calls(point, pipeFds[1]);
            SaveFileAtomically(path_, replacement_, calls);
            ::_exit(4); // the save was meant to stop before it ended
        }
        ::close(pipeFds[1]);
        char reached = 0;
        const ssize_t got = ::read(pipeFds[0], &reached, 1);
        ::close(pipeFds[0]);
        EXPECT_EQ(got, 1) << "the child never reached its stop point";
        EXPECT_EQ(OnDisk(), earlier_) << "while the save is stopped";

        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(OnDisk(), earlier_) << "after the kill";
        EXPECT_EQ(ReadWholeFile(path_), earlier_);
    }
    // A later save still goes through, stray temporary files or not.
    ASSERT_TRUE(SaveFileAtomically(path_, replacement_));
    EXPECT_EQ(OnDisk(), replacement_);
}

} // namespace
