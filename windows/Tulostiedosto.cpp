// SPDX-License-Identifier: MIT
#include "windows/Tulostiedosto.h"

#include "core/ScoreLock.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <QDir>
#include <QFile>
#include <unistd.h>

namespace tulostiedosto {

namespace {

// An environment variable that names a folder, its bytes as they are: only an absolute path
// counts. A relative one would name another folder in every working folder.
std::string FolderFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    return value && value[0] == '/' ? value : "";
}

// HOME, or where it is missing the home folder that the password database gives this user;
// empty when neither names one.
std::string HomeFolder() {
    const std::string home = FolderFromEnvironment("HOME");
    if (!home.empty())
        return home;
    const passwd* user = ::getpwuid(::getuid());
    if (user && user->pw_dir && user->pw_dir[0] == '/')
        return user->pw_dir;
    return {};
}

// The data folder as the file system names it. The bytes stay as the environment gives them
// (a name need not be UTF-8), and ".." is left for the file system to resolve: after a
// symbolic link it leads elsewhere than the text would.
std::string NativeDataFolder() {
    std::string base = FolderFromEnvironment("XDG_DATA_HOME");
    if (base.empty()) {
        base = HomeFolder();
        if (base.empty())
            return {};
        base += std::string("/") + kDefaultDataHome;
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return (base == "/" ? "" : base) + "/" + kFolderName;
}

std::string NativeFilePath() {
    return NativeDataFolder() + "/" + score::kFileName;
}

bool MakeDataFolder() {
    const std::string folder = NativeDataFolder();
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    return !folder.empty() && !failed;
}

// Every file a game writes holds the ten rows whole, in the form it writes them. One cut
// shorter (emptied by a sync tool, a full disk) has lost rows that the game's own table still
// holds, and one that something else filled (random bytes, zero bytes) holds no rows at all.
bool HoldsTheWholeTable(const std::string& bytes) {
    return score::RowsAsWritten(bytes);
}

// The file as it is now, with this game's unsaved changes merged in. nullopt when it cannot
// be read; the game's own results when there is none, or when the file does not hold the
// whole table: its own table holds its unsaved rows already and never fewer rows than the
// game has seen.
std::optional<yhdistys::Tulokset> MergedWithFile(const std::string& path,
                                                 const yhdistys::Tulokset& game,
                                                 const yhdistys::Muutokset& changes) {
    const score::FileContent onDisk = score::ReadScoreFile(path);
    if (onDisk.status == score::ReadStatus::Unreadable)
        return std::nullopt;
    if (onDisk.status == score::ReadStatus::Missing || !HoldsTheWholeTable(onDisk.bytes))
        return game;
    yhdistys::Tulokset read{{}, game.asetukset};
    score::ParseScoreFile(onDisk.bytes, read.taulukko, read.asetukset);
    return yhdistys::Yhdista(read, changes);
}

// Makes the data folder and copies the file of the working folder into it, unless another
// game has just put a file there.
void BringInOldFile(const score::FileContent& oldFile, score::SaveSystemCalls& calls) {
    if (!MakeDataFolder())
        return;
    const std::string path = NativeFilePath();
    ScoreLock lock(path);
    if (!lock.Acquire(lockWaitMs))
        return;
    if (score::ReadScoreFile(path).status == score::ReadStatus::Missing)
        score::SaveFileAtomically(path, oldFile.bytes, calls, oldFile.permissions & 0777);
}

} // namespace

QString DataFolder() {
    return QFile::decodeName(QByteArray::fromStdString(NativeDataFolder()));
}

QString FilePath() {
    return QFile::decodeName(QByteArray::fromStdString(NativeFilePath()));
}

score::FileContent Load() {
    score::SaveSystemCalls system;
    return Load(system);
}

score::FileContent Load(score::SaveSystemCalls& calls) {
    if (NativeDataFolder().empty())
        return {};
    score::FileContent file = score::ReadScoreFile(NativeFilePath());
    if (file.status != score::ReadStatus::Missing)
        return file;
    score::FileContent oldFile = score::ReadScoreFile(score::kFileName);
    if (oldFile.status != score::ReadStatus::Read)
        return file;
    BringInOldFile(oldFile, calls);
    return oldFile;
}

SaveResult Save(const yhdistys::Tulokset& game, const yhdistys::Muutokset& changes) {
    score::SaveSystemCalls system;
    return Save(game, changes, system);
}

SaveResult Save(const yhdistys::Tulokset& game, const yhdistys::Muutokset& changes,
                score::SaveSystemCalls& calls) {
    if (!MakeDataFolder())
        return {};
    const std::string path = NativeFilePath();
    ScoreLock lock(path);
    if (!lock.Acquire(lockWaitMs))
        return {};
    const std::optional<yhdistys::Tulokset> results = MergedWithFile(path, game, changes);
    // A row that earned its place and is not in what would be written stays unsaved.
    if (!results || !yhdistys::KaikkiMukana(results->taulukko, changes.uudetRivit))
        return {};
    const std::string bytes = score::WriteScoreFile(results->taulukko, results->asetukset);
    if (score::SaveFileAtomically(path, bytes, calls))
        return {results, true};
    // A write in place may fail after its bytes went in: then the file holds this game's
    // rows, and a retry that merged them in again would enter them twice.
    const score::FileContent after = score::ReadScoreFile(path);
    if (after.status == score::ReadStatus::Read && after.bytes == bytes)
        return {results, false};
    return {};
}

std::optional<yhdistys::Tulokset> ReadMerged(const yhdistys::Tulokset& game,
                                             const yhdistys::Muutokset& changes) {
    if (NativeDataFolder().empty())
        return std::nullopt;
    const std::string path = NativeFilePath();
    ScoreLock lock(path);
    if (!lock.Acquire(lockWaitMs))
        return std::nullopt;
    return MergedWithFile(path, game, changes);
}

} // namespace tulostiedosto
