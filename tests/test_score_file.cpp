// SPDX-License-Identifier: MIT
#include "FileBytes.h"
#include "TemporaryFolder.h"
#include "Unprivileged.h"

#include "core/Asetukset.h"
#include "core/Posix.h"
#include "core/ScoreCodec.h"
#include "core/ScoreFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace score;

namespace {

std::string AllByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

class ScoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = MakeTemporaryFolder("pomppeli-scorefile");
        ASSERT_FALSE(dir_.empty());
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

    // The file holds `bytes`, and nothing else is left in its folder.
    void ExpectTheFileAloneHolding(const std::string& bytes) const {
        EXPECT_EQ(OnDisk(), bytes);
        EXPECT_EQ(FilesInDirectory(), std::vector<std::string>{kFileName});
    }

    struct stat Info() const {
        struct stat info {};
        EXPECT_EQ(::stat(path_.c_str(), &info), 0) << path_;
        return info;
    }

    // Gives the file to the user that AsUnprivilegedUser runs as.
    void GiveTheFileToTheSaver() const {
        ASSERT_EQ(::chown(path_.c_str(), ::geteuid() == 0 ? kNobody : ::geteuid(), -1), 0);
    }

    // No file may be made in the folder, except by root.
    void MakeTheFolderReadOnly() const {
        fs::permissions(dir_, fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write |
                                                 fs::perms::others_write));
    }

    // The replacement saved as the unprivileged user, for whom permissions count as they do
    // not for root: "saved", "refused", or how the saving child failed.
    std::string SaveAsUnprivilegedUser() const {
        const int result = AsUnprivilegedUser(
            [this] { return SaveFileAtomically(path_, replacement_) ? kSaved : kRefused; });
        if (result == kSaved)
            return "saved";
        if (result == kRefused)
            return "refused";
        return "the saving child ended with " + std::to_string(result);
    }

    fs::path dir_;
    std::string path_;
    const std::string earlier_ = "earlier file, whole\n" + AllByteValues();
    const std::string replacement_ = "replacement bytes " + std::string(5000, 'r');

private:
    static constexpr int kSaved = 0;
    static constexpr int kRefused = 1;
};

// ---- Reading --------------------------------------------------------------------------------

TEST_F(ScoreFileTest, ReadGivesEveryByte) {
    for (const std::string& bytes : {std::string(), AllByteValues(), std::string(10000, '\0')}) {
        WriteEarlierFile(bytes);
        EXPECT_EQ(ReadWholeFile(path_), bytes);
    }
}

// Reads in a child that an alarm ends if the read blocks, so that a blocking open fails the
// test instead of hanging it. The child's exit code is the status read.
ReadStatus ReadWithoutHanging(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        ::_exit(static_cast<int>(ReadScoreFile(path).status));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the read blocked";
    return static_cast<ReadStatus>(WEXITSTATUS(status));
}

TEST_F(ScoreFileTest, AFileOfAtMost64KiBIsRead) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{395}, kMaxFileBytes}) {
        SCOPED_TRACE(size);
        WriteEarlierFile(std::string(size, 'a'));
        const FileContent content = ReadScoreFile(path_);
        EXPECT_EQ(content.status, ReadStatus::Read);
        EXPECT_EQ(content.bytes.size(), size);
    }
}

TEST_F(ScoreFileTest, WhatIsNotARegularFileOfAtMost64KiBIsUnreadableAtOnce) {
    const std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string tooLarge = (dir_ / "too-large").string();
    { std::ofstream(tooLarge, std::ios::binary) << std::string(kMaxFileBytes + 1, 'a'); }
    // 2 GB that take no room on the disk.
    const std::string sparse = (dir_ / "sparse").string();
    { std::ofstream(sparse, std::ios::binary) << "x"; }
    ASSERT_EQ(::truncate(sparse.c_str(), 2LL << 30), 0);
    const std::string linkToZero = (dir_ / "link-to-zero").string();
    ASSERT_EQ(::symlink("/dev/zero", linkToZero.c_str()), 0);

    for (const std::string& path : {fifo, tooLarge, sparse, linkToZero, dir_.string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ReadWithoutHanging(path), ReadStatus::Unreadable);
    }
}

TEST_F(ScoreFileTest, NothingUnderTheNameIsMissing) {
    const std::string dangling = (dir_ / "dangling").string();
    ASSERT_EQ(::symlink("nowhere", dangling.c_str()), 0);
    EXPECT_EQ(ReadScoreFile(path_).status, ReadStatus::Missing);
    EXPECT_EQ(ReadScoreFile(dangling).status, ReadStatus::Missing);
}

TEST_F(ScoreFileTest, AFileWithoutReadPermissionIsUnreadable) {
    WriteEarlierFile(earlier_);
    ASSERT_EQ(::chmod(path_.c_str(), 0200), 0);
    fs::permissions(dir_, fs::perms::all);
    EXPECT_EQ(AsUnprivilegedUser(
                  [this] { return ReadScoreFile(path_).status == ReadStatus::Unreadable ? 0 : 1; }),
              0);
}

// ---- Saving ---------------------------------------------------------------------------------

TEST_F(ScoreFileTest, SaveCreatesAndReplacesTheFileAndLeavesNothingElse) {
    ASSERT_TRUE(SaveFileAtomically(path_, earlier_));
    EXPECT_EQ(OnDisk(), earlier_);
    ASSERT_TRUE(SaveFileAtomically(path_, replacement_));
    EXPECT_EQ(OnDisk(), replacement_);
    ASSERT_TRUE(SaveFileAtomically(path_, ""));
    ExpectTheFileAloneHolding("");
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
    // Read-only for its owner too: a file that the saver may write is rightly written in place.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    MakeTheFolderReadOnly();
    EXPECT_EQ(SaveAsUnprivilegedUser(), "refused");
    ExpectTheFileAloneHolding(earlier_);
}

TEST_F(ScoreFileTest, SaveWritesThroughLinksToTheFileTheyName) {
    fs::create_directory(dir_ / "real");
    const fs::path target = dir_ / "real" / "target.scr";
    { std::ofstream(target, std::ios::binary) << earlier_; }
    // A chain: the score file's name -> an absolute link -> a relative one -> the file.
    ASSERT_EQ(::symlink("real/target.scr", (dir_ / "relative").c_str()), 0);
    ASSERT_EQ(::symlink((dir_ / "relative").c_str(), path_.c_str()), 0);

    ASSERT_TRUE(SaveFileAtomically(path_, replacement_));
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_TRUE(fs::is_symlink(dir_ / "relative"));
    EXPECT_EQ(OnDisk(), replacement_);
    EXPECT_EQ(ReadWholeFile(target.string()), replacement_);
    EXPECT_EQ(fs::directory_iterator(dir_ / "real")->path(), target) << "nothing else there";
}

TEST_F(ScoreFileTest, SaveThroughADanglingLinkCreatesItsTarget) {
    ASSERT_EQ(::symlink("target.scr", path_.c_str()), 0);
    ASSERT_TRUE(SaveFileAtomically(path_, replacement_));
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(ReadWholeFile((dir_ / "target.scr").string()), replacement_);
}

TEST_F(ScoreFileTest, SaveKeepsTheModeOfTheFile) {
    for (const mode_t mode : {0600, 0640, 0604, 0660}) {
        SCOPED_TRACE(mode);
        WriteEarlierFile(earlier_);
        ASSERT_EQ(::chmod(path_.c_str(), mode), 0);
        ASSERT_TRUE(SaveFileAtomically(path_, replacement_));
        EXPECT_EQ(Info().st_mode & 07777, mode);
    }
}

TEST_F(ScoreFileTest, SaveKeepsTheOwnerWherePermitted) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    WriteEarlierFile(earlier_);
    // A user and a group of different numbers, so that the two cannot be confused.
    constexpr uid_t kUser = 4321;
    constexpr gid_t kGroup = 8765;
    ASSERT_EQ(::chown(path_.c_str(), kUser, kGroup), 0);
    ASSERT_TRUE(SaveFileAtomically(path_, replacement_));
    const struct stat info = Info();
    EXPECT_EQ(info.st_uid, kUser);
    EXPECT_EQ(info.st_gid, kGroup);
}

// Another user's file that this user may write, in a folder where it may make files: the
// replacement is this user's, with the earlier group where this user may give it, else the
// group that a new file gets there, and with the earlier mode.
TEST_F(ScoreFileTest, AnotherUsersFileIsReplacedWithItsGroupWherePermittedAndItsMode) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the file must belong to another user than the one who saves: needs root";
    constexpr uid_t kOtherUser = 4321;
    constexpr gid_t kOtherGroup = 8765;
    // A set-group-ID folder: a new file in it gets the folder's group, not the saver's.
    constexpr gid_t kFolderGroup = 777;
    ASSERT_EQ(::chown(dir_.c_str(), 0, kFolderGroup), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 02777), 0);
    // Writable by the saver through its group or as any other user; no umask leaves this mode.
    constexpr mode_t kMode = 0662;
    const struct {
        const char* what;
        gid_t earlier;
        gid_t after;
    } groups[] = {
        {"the saver's own group", kNobody, kNobody},
        {"a group that the saver is not in", kOtherGroup, kFolderGroup},
    };
    for (const auto& group : groups) {
        SCOPED_TRACE(group.what);
        WriteEarlierFile(earlier_);
        ASSERT_EQ(::chown(path_.c_str(), kOtherUser, group.earlier), 0);
        ASSERT_EQ(::chmod(path_.c_str(), kMode), 0);
        EXPECT_EQ(SaveAsUnprivilegedUser(), "saved");
        EXPECT_EQ(OnDisk(), replacement_);
        const struct stat info = Info();
        EXPECT_EQ(info.st_uid, kNobody);
        EXPECT_EQ(info.st_gid, group.after);
        EXPECT_EQ(info.st_mode & 07777, kMode);
    }
}

TEST_F(ScoreFileTest, ANewFileGetsTheModeThatTheUmaskLeaves) {
    for (const mode_t mask : {022, 077, 0}) {
        SCOPED_TRACE(mask);
        fs::remove(path_);
        const mode_t previous = ::umask(mask);
        const bool saved = SaveFileAtomically(path_, replacement_);
        ::umask(previous);
        ASSERT_TRUE(saved);
        EXPECT_EQ(Info().st_mode & 07777, 0666 & ~mask);
    }
}

TEST_F(ScoreFileTest, AReadOnlyFileIsNotReplaced) {
    WriteEarlierFile(earlier_);
    ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
    fs::permissions(dir_, fs::perms::all);
    EXPECT_EQ(SaveAsUnprivilegedUser(), "refused");
    ExpectTheFileAloneHolding(earlier_);
}

TEST_F(ScoreFileTest, WhatIsNotARegularFileIsNotReplaced) {
    ASSERT_EQ(::mkfifo(path_.c_str(), 0644), 0);
    EXPECT_FALSE(SaveFileAtomically(path_, replacement_));
    EXPECT_TRUE(fs::is_fifo(path_));
    const std::string linkToNull = (dir_ / "link-to-null").string();
    ASSERT_EQ(::symlink("/dev/null", linkToNull.c_str()), 0);
    EXPECT_FALSE(SaveFileAtomically(linkToNull, replacement_));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(FilesInDirectory().size(), 2u) << "no temporary file left";
}

// A folder where no file may be made, with a score file that may be written: the file is
// written in place, keeping its inode.
TEST_F(ScoreFileTest, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    WriteEarlierFile(earlier_);
    ASSERT_NO_FATAL_FAILURE(GiveTheFileToTheSaver());
    const struct stat before = Info();
    MakeTheFolderReadOnly();
    EXPECT_EQ(SaveAsUnprivilegedUser(), "saved");
    ExpectTheFileAloneHolding(replacement_);
    EXPECT_EQ(Info().st_ino, before.st_ino);
}

// A file of another user that this user may write, shared in a sticky folder open to all
// (mode 1777): the rename over it is refused, so it is written in place.
TEST_F(ScoreFileTest, AnotherUsersWritableFileInAStickyFolderIsWrittenInPlace) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the file must belong to another user than the one who saves: needs root";
    WriteEarlierFile(earlier_);
    ASSERT_EQ(::chmod(path_.c_str(), 0666), 0);
    const struct stat before = Info();
    ASSERT_EQ(::chmod(dir_.c_str(), 01777), 0);
    EXPECT_EQ(SaveAsUnprivilegedUser(), "saved");
    ExpectTheFileAloneHolding(replacement_);
    const struct stat after = Info();
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid) << "still the other user's";
}

// A folder that players share, sticky and open to all (1777), owned by a third user. A link
// there leads the player's save only where the kernel's own rule for such folders would
// follow it (the link is the player's or the folder owner's), and behind a link a file of
// another user is written only when it is a score file.
TEST_F(ScoreFileTest, LinksInASharedStickyFolderAreFollowedOnlyWhereTheKernelWould) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "links and files of three users: needs root";
    constexpr uid_t kFolderOwner = 12345;
    const fs::path shared = dir_ / "shared";
    const fs::path home = dir_ / "home"; // the player's
    fs::create_directory(shared);
    fs::create_directory(home);
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    ASSERT_EQ(::chown(shared.c_str(), kFolderOwner, kFolderOwner), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chown(home.c_str(), kNobody, kNobody), 0);
    const std::string playersFile = (home / "asetukset.rc").string();
    const std::string othersFile = (shared / "muistiinpanot").string();
    const std::string othersScoreFile = (shared / "yhteinen.scr").string();
    const std::string scoreBytes = WriteScoreFile({}, asetukset::kAlussa);
    const std::string link = (shared / kFileName).string();
    const struct {
        const char* what;
        uid_t linkOwner;
        std::string target;
        std::string bytes; // what the target holds before
        uid_t targetOwner;
        bool saved;
    } cases[] = {
        {"another user's link to the player's file", 0, playersFile, "oma", kNobody, false},
        {"the player's own link to the player's file", kNobody, playersFile, "oma", kNobody,
         true},
        {"the folder owner's link to the player's file", kFolderOwner, playersFile, "oma",
         kNobody, true},
        {"the player's link to another user's file", kNobody, othersFile, "muuta", 0, false},
        {"the player's link to another user's score file", kNobody, othersScoreFile, scoreBytes,
         0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream(c.target, std::ios::binary) << c.bytes;
        }
        ASSERT_EQ(::chown(c.target.c_str(), c.targetOwner, c.targetOwner), 0);
        ASSERT_EQ(::chmod(c.target.c_str(), 0666), 0);
        std::error_code ignored;
        fs::remove(link, ignored);
        fs::create_symlink(c.target, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        const int saved =
            AsUnprivilegedUser([&] { return SaveFileAtomically(link, replacement_) ? 0 : 1; });
        EXPECT_EQ(saved, c.saved ? 0 : 1);
        std::ifstream in(c.target, std::ios::binary);
        const std::string after{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(after, c.saved ? replacement_ : c.bytes);
        EXPECT_TRUE(fs::is_symlink(link)) << "the link stays";
    }
}

// The temporary files that killed saves left: those of processes that are gone are removed
// by the next save; one of a running process, perhaps a save in progress, stays.
TEST_F(ScoreFileTest, ASaveRemovesTheTemporaryFilesOfProcessesThatAreGone) {
    WriteEarlierFile(earlier_);
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    // Ended, but not yet collected by its parent.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(ended), &info, WEXITED | WNOWAIT), 0);
    const std::string prefix = (dir_ / ".Pomppeli.scr.tmp-").string() + ThisHost() + "-";
    const std::string ofTheEnded = prefix + std::to_string(ended) + "-0";
    const std::string ofTheGone = prefix + std::to_string(gone) + "-0";
    const std::string ofTheGone2 = prefix + std::to_string(gone) + "-7";
    const std::string ofTheRunning = prefix + std::to_string(::getppid()) + "-0";
    const std::string notOne = prefix + "x-0";
    const std::string otherFile =
        (dir_ / ".Muu.scr.tmp-").string() + ThisHost() + "-" + std::to_string(gone) + "-0";
    // Another machine's process numbers say nothing about this machine's processes.
    const std::string otherHosts =
        (dir_ / ".Pomppeli.scr.tmp-").string() + "toinen_kone-" + std::to_string(gone) + "-0";
    const std::string noHost = (dir_ / ".Pomppeli.scr.tmp-").string() + std::to_string(gone) + "-0";
    for (const std::string& name :
         {ofTheGone, ofTheGone2, ofTheEnded, ofTheRunning, notOne, otherFile, otherHosts, noHost})
        std::ofstream(name) << "partial";
    ASSERT_TRUE(SaveFileAtomically(path_, replacement_));
    ::waitpid(ended, nullptr, 0);
    EXPECT_FALSE(fs::exists(ofTheGone));
    EXPECT_FALSE(fs::exists(ofTheEnded));
    EXPECT_FALSE(fs::exists(ofTheGone2));
    EXPECT_TRUE(fs::exists(ofTheRunning));
    EXPECT_TRUE(fs::exists(notOne));
    EXPECT_TRUE(fs::exists(otherFile));
    EXPECT_TRUE(fs::exists(otherHosts));
    EXPECT_TRUE(fs::exists(noHost));
    EXPECT_EQ(OnDisk(), replacement_);
}

// A save's own temporary file carries this machine's name and the process number, so that a
// game on another machine sharing the folder never takes it for a stray.
TEST_F(ScoreFileTest, TheTemporaryFileCarriesTheHostAndTheProcess) {
    WriteEarlierFile(earlier_);
    struct NameKept : SaveSystemCalls {
        int Open(const char* path, int flags, mode_t mode) override {
            if (flags & O_CREAT)
                created = fs::path(path).filename().string();
            return SaveSystemCalls::Open(path, flags, mode);
        }
        std::string created;
    } calls;
    ASSERT_TRUE(SaveFileAtomically(path_, replacement_, calls));
    EXPECT_EQ(calls.created,
              ".Pomppeli.scr.tmp-" + ThisHost() + "-" + std::to_string(::getpid()) + "-0");
    EXPECT_EQ(ThisHost().find_first_of("-/ "), std::string::npos) << ThisHost();
}

// Another user's save in progress: its process answers the signal with EPERM, and its
// temporary file stays.
TEST_F(ScoreFileTest, TheTemporaryFileOfAnotherUsersRunningProcessStays) {
    WriteEarlierFile(earlier_);
    ASSERT_EQ(::chmod(path_.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    // Process 1 is root's: to an unprivileged user it is another user's running process.
    const std::string ofInit = (dir_ / ".Pomppeli.scr.tmp-").string() + ThisHost() + "-1-0";
    std::ofstream(ofInit) << "partial";
    const int result = AsUnprivilegedUser([this] {
        if (::kill(1, 0) == 0 || errno != EPERM)
            return 3; // process 1 is this user's: the case cannot be made here
        return SaveFileAtomically(path_, replacement_) ? 0 : 1;
    });
    if (result == 3)
        GTEST_SKIP() << "process 1 belongs to this user";
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(fs::exists(ofInit)) << "a running save's file was taken for a stray";
}

// The unprivileged user of the tests is in none of root's groups: a file that root's group may
// write is out of its reach, as it is for a player.
TEST(UnprivilegedUser, IsInNoneOfRootsGroups) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root gives up its privileges";
    const pid_t root = ::fork();
    if (root == 0) {
        const gid_t rootsGroups[] = {0, 8765};
        if (::setgroups(2, rootsGroups) != 0)
            ::_exit(2);
        ::_exit(AsUnprivilegedUser([] { return ::getgroups(0, nullptr) == 0 ? 0 : 1; }));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(root, &status, 0), root);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: still in root's groups";
}

// The folder of the file that a save writes, where its temporary file and its lock are made.
TEST(DirectoryOfAPath, IsWhatStandsBeforeTheLastSlash) {
    const struct {
        const char* path;
        const char* directory;
    } cases[] = {
        {"Pomppeli.scr", "."},
        {"/Pomppeli.scr", "/"},
        {"/home/pelaaja/.local/share/hurjapomppeli/Pomppeli.scr",
         "/home/pelaaja/.local/share/hurjapomppeli"},
        {"hurjapomppeli/Pomppeli.scr", "hurjapomppeli"},
        {"./Pomppeli.scr", "."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectoryOf(c.path), c.directory) << c.path;
}

// The two looks at a process, as the kernel may answer them: another user's process runs; a
// process whose line is gone between the looks ended when the second look finds none.
TEST(ProcessLooksAtAStray, TellAnEndedProcessFromARunningOne) {
    constexpr const char* kSleeping = "4321 (hurjapomppeli) S 1 4321 4321 0 -1 4194560 1 0";
    constexpr const char* kZombie = "4321 (hurjapomppeli) Z 1 4321 4321 0 -1 4227084 1 0";
    struct Case {
        const char* name;
        std::vector<int> signalErrnos; // the answers of the signals in turn: 0 = delivered
        std::optional<std::string> stat;
        bool ended;
    };
    const Case cases[] = {
        {"none of that number", {ESRCH}, std::nullopt, true},
        {"another user's", {EPERM}, std::string(kSleeping), false},
        {"running", {0}, std::string(kSleeping), false},
        {"a zombie", {0}, std::string(kZombie), true},
        {"collected between the looks", {0, ESRCH}, std::nullopt, true},
        {"line unreadable, still there", {0, 0}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        struct Looks : ProcessLooks {
            explicit Looks(const Case& c) : c_(c) {}
            int Signal(pid_t) override {
                const int answer =
                    c_.signalErrnos.at(std::min(signals_++, c_.signalErrnos.size() - 1));
                errno = answer;
                return answer == 0 ? 0 : -1;
            }
            std::optional<std::string> Stat(pid_t) override { return c_.stat; }
            const Case& c_;
            std::size_t signals_ = 0;
        } looks(c);
        EXPECT_EQ(ProcessHasEnded(4321, looks), c.ended) << c.name;
    }
}

// The kernel's line on a process: ended when a zombie or dead, or when its flags say it is in
// its exit (it has let go of its lock then, but is no zombie yet); not for a running or
// sleeping one, and not for a line that cannot be read. The command may hold ")" and spaces.
TEST(StatLine, SaysEndedForAZombieOrAProcessInItsExit) {
    const struct {
        const char* line;
        bool ended;
    } cases[] = {
        {"4321 (hurjapomppeli) S 1 4321 4321 0 -1 4194560 120 0 0 0", false},
        {"4321 (hurjapomppeli) R 1 4321 4321 0 -1 4194560 120 0 0 0", false},
        {"4321 (hurjapomppeli) Z 1 4321 4321 0 -1 4227084 120 0 0 0", true},
        {"4321 (hurjapomppeli) X 1 4321 4321 0 -1 4227084 120 0 0 0", true},
        {"4321 (hurjapomppeli) R 1 4321 4321 0 -1 4194564 120 0 0 0", true}, // PF_EXITING
        {"4321 (hurjapomppeli) D 1 4321 4321 34817 -1 4194564 0 0", true},   // exiting, waits
        {"4321 (a) Z (b) S 1 4321 4321 0 -1 4194560 120 0 0 0", false},      // ")" in the name
        {"4321 (a b) R 1 4321 4321 0 -1 4194564 120 0 0 0", true},           // a space too
        {"4321 (hurjapomppeli) R 1 4321", false},                            // cut short
        {"", false},
        {"4321 hurjapomppeli S", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatSaysEnded(c.line), c.ended) << c.line;
}

// In a child process that saves: tells the parent through `notifyFd` that the save has reached
// its stop point, then waits there until it is killed.
[[noreturn]] void StopHere(int notifyFd) {
    const char reached = 'x';
    if (::write(notifyFd, &reached, 1) != 1)
        ::_exit(3);
    for (;;)
        ::pause();
}

// Every system call of a save, in order: "open <what>", "write", "fsync", "close", "rename",
// "truncate". After call number `stopAfter` (counted from 1) the process tells its parent
// through `notifyFd` and waits there to be killed.
class CallLog : public SaveSystemCalls {
public:
    explicit CallLog(std::string path, int stopAfter = 0, int notifyFd = -1)
        : path_(std::move(path)), stopAfter_(stopAfter), notifyFd_(notifyFd) {}

    int Open(const char* path, int flags, mode_t mode) override {
        const int fd = SaveSystemCalls::Open(path, flags, mode);
        Log((flags & O_DIRECTORY) ? "open folder" : path == path_ ? "open file" : "open temporary");
        return fd;
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        const ssize_t written = SaveSystemCalls::Write(fd, data, size);
        Log("write");
        return written;
    }
    int Fsync(int fd) override {
        const int result = SaveSystemCalls::Fsync(fd);
        Log("fsync");
        return result;
    }
    int Close(int fd) override {
        const int result = SaveSystemCalls::Close(fd);
        Log("close");
        return result;
    }
    int Rename(const char* from, const char* to) override {
        const int result = SaveSystemCalls::Rename(from, to);
        Log("rename");
        return result;
    }
    int Truncate(int fd, off_t length) override {
        const int result = SaveSystemCalls::Truncate(fd, length);
        Log("truncate");
        return result;
    }

    std::vector<std::string> calls;

private:
    void Log(const char* call) {
        calls.emplace_back(call);
        if (static_cast<int>(calls.size()) == stopAfter_)
            StopHere(notifyFd_);
    }

    std::string path_;
    int stopAfter_;
    int notifyFd_;
};

TEST_F(ScoreFileTest, AReplacementIsOnDiskBeforeItsRenameAndTheRenameAfterIt) {
    WriteEarlierFile(earlier_);
    CallLog log(path_);
    ASSERT_TRUE(SaveFileAtomically(path_, replacement_, log));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"open temporary", "write", "fsync", "close",
                                                   "rename", "open folder", "fsync", "close"}));
}

// The folder refuses new files: the file is written over in place, and cut to the new length
// only once the new bytes are in it.
TEST_F(ScoreFileTest, AnInPlaceWriteCutsTheFileOnlyAfterWritingIt) {
    WriteEarlierFile(earlier_ + std::string(300, 'e'));
    ASSERT_NO_FATAL_FAILURE(GiveTheFileToTheSaver());
    MakeTheFolderReadOnly();
    const std::string shorter = replacement_.substr(0, 100);
    EXPECT_EQ(AsUnprivilegedUser([&] {
                  CallLog log(path_);
                  if (!SaveFileAtomically(path_, shorter, log))
                      return 1;
                  // The temporary file is refused first.
                  return log.calls == std::vector<std::string>{"open temporary", "open file",
                                                               "write",          "truncate",
                                                               "fsync",          "close"}
                             ? 0
                             : 2;
              }),
              0);
    EXPECT_EQ(OnDisk(), shorter);
}

// A save in a child process that stops at a point of its own: `save` gets the pipe's end on
// which it writes one byte when it gets there, and waits. The child drops root first when
// `unprivileged` (exit code kRootNotDropped when it cannot). Returns once the child is at its stop
// point or has ended without reaching it.
struct StoppedSave {
    pid_t child;
    bool reached;
};

StoppedSave StartStoppingSave(const std::function<void(int notifyFd)>& save, bool unprivileged) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {-1, false};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        if (unprivileged && !DropRoot())
            ::_exit(kRootNotDropped);
        save(pipeFds[1]);
        ::_exit(4); // the save was meant to stop before it ended
    }
    ::close(pipeFds[1]);
    char reached = 0;
    const bool got = child > 0 && ::read(pipeFds[0], &reached, 1) == 1;
    ::close(pipeFds[0]);
    return {child, got};
}

// Kills a stopped save's child and returns its wait status.
int Kill(const StoppedSave& save) {
    ::kill(save.child, SIGKILL);
    int status = 0;
    EXPECT_EQ(::waitpid(save.child, &status, 0), save.child);
    return status;
}

// A save killed after each of its system calls, in place and by replacement: the file on
// disk is the earlier one, or the new bytes (in place: followed by the earlier file's last
// bytes where it was longer). Never an empty or a cut file.
TEST_F(ScoreFileTest, ASaveKilledAfterAnyOfItsCallsLeavesTheEarlierOrTheNewBytes) {
    const std::string longer = earlier_ + std::string(300, 'e');
    const std::string shorter = replacement_.substr(0, 100);
    for (const bool inPlace : {false, true}) {
        const int steps = inPlace ? 6 : 8;
        for (int stopAfter = 1; stopAfter <= steps; ++stopAfter) {
            SCOPED_TRACE(testing::Message() << (inPlace ? "in place" : "replaced")
                                            << ", killed after call " << stopAfter);
            fs::permissions(dir_, fs::perms::all);
            fs::remove(path_);
            WriteEarlierFile(longer);
            ASSERT_NO_FATAL_FAILURE(GiveTheFileToTheSaver());
            if (inPlace)
                MakeTheFolderReadOnly();
            const StoppedSave save = StartStoppingSave(
                [&](int notifyFd) {
                    CallLog log(path_, stopAfter, notifyFd);
                    SaveFileAtomically(path_, shorter, log);
                },
                /*unprivileged=*/true);
            ASSERT_GT(save.child, 0);
            Kill(save);
            EXPECT_TRUE(save.reached) << "the child never reached its stop point";
            const std::string onDisk = OnDisk();
            const bool newBytes =
                onDisk == shorter || (inPlace && onDisk == shorter + longer.substr(shorter.size()));
            EXPECT_TRUE(onDisk == longer || newBytes) << onDisk.size() << " bytes";
        }
    }
}

// Someone plants a link under the name of the temporary file just before the save creates
// it: the save must not follow the link into the file it names.
class LinkPlantingCalls : public SaveSystemCalls {
public:
    LinkPlantingCalls(std::string finalPath, std::string victim)
        : finalPath_(std::move(finalPath)), victim_(std::move(victim)) {}

    int Open(const char* path, int flags, mode_t mode) override {
        if ((flags & O_CREAT) && path != finalPath_ && planted_.empty()) {
            if (::symlink(victim_.c_str(), path) == 0)
                planted_ = path;
        }
        return SaveSystemCalls::Open(path, flags, mode);
    }

    std::string planted_;

private:
    std::string finalPath_;
    std::string victim_;
};

TEST_F(ScoreFileTest, ALinkPlantedUnderTheTemporaryNameIsNotFollowed) {
    WriteEarlierFile(earlier_);
    const std::string victim = (dir_ / "victim").string();
    const std::string victimBytes = "not to be touched";
    { std::ofstream(victim, std::ios::binary) << victimBytes; }
    LinkPlantingCalls calls(path_, victim);
    ASSERT_TRUE(SaveFileAtomically(path_, replacement_, calls));
    ASSERT_FALSE(calls.planted_.empty()) << "the test planted no link";
    EXPECT_EQ(ReadWholeFile(victim), victimBytes);
    EXPECT_EQ(OnDisk(), replacement_);
    EXPECT_TRUE(fs::is_symlink(calls.planted_)) << "the planted link is left as it was";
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
    ExpectTheFileAloneHolding(replacement_);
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
        ExpectTheFileAloneHolding(earlier_);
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
            StopHere(notifyFd_);
        wroteHalf_ = true;
        return SaveSystemCalls::Write(fd, data, point_ == StopPoint::HalfWritten ? size / 2 : size);
    }

    int Rename(const char* from, const char* to) override {
        if (point_ == StopPoint::BeforeRename)
            StopHere(notifyFd_);
        return SaveSystemCalls::Rename(from, to);
    }

private:
    StopPoint point_;
    int notifyFd_;
    bool wroteHalf_ = false;
};

TEST_F(ScoreFileTest, ProcessKilledMidSaveLeavesTheEarlierFileWhole) {
    for (StopPoint point : {StopPoint::HalfWritten, StopPoint::BeforeRename}) {
        SCOPED_TRACE(point == StopPoint::HalfWritten ? "half written" : "before rename");
        WriteEarlierFile(earlier_);
        const StoppedSave save = StartStoppingSave(
            [&](int notifyFd) {
                StoppingCalls calls(point, notifyFd);
                SaveFileAtomically(path_, replacement_, calls);
            },
            /*unprivileged=*/false);
        ASSERT_GT(save.child, 0);
        EXPECT_TRUE(save.reached) << "the child never reached its stop point";
        EXPECT_EQ(OnDisk(), earlier_) << "while the save is stopped";

        const int status = Kill(save);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(OnDisk(), earlier_) << "after the kill";
        EXPECT_EQ(ReadWholeFile(path_), earlier_);
    }
    // A later save still goes through, stray temporary files or not.
    ASSERT_TRUE(SaveFileAtomically(path_, replacement_));
    EXPECT_EQ(OnDisk(), replacement_);
}

} // namespace
