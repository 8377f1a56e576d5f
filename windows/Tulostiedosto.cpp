// SPDX-License-Identifier: MIT
#include "windows/Tulostiedosto.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

namespace tulostiedosto {

namespace {

// A save takes milliseconds; a lock held longer belongs to a game that hangs.
constexpr int kLukonOdotusMs = 5000;

std::string Paikallinen(const QString& polku) {
    return QFile::encodeName(polku).toStdString();
}

// Held while the file is read again and written. A folder where no lock file may be made
// (read-only, with a writable score file in it) is saved without one: no other game can
// make one there either.
class Lukko {
public:
    Lukko() : lukko_(Polku() + QStringLiteral(".lock")) {}
    bool Ota() {
        if (lukko_.tryLock(kLukonOdotusMs))
            return true;
        return lukko_.error() == QLockFile::PermissionError;
    }

private:
    QLockFile lukko_;
};

// Makes the data folder and copies the file of the working folder into it, unless another
// game has just put a file there.
void TuoVanha(const score::FileContent& vanha) {
    if (!QDir().mkpath(Kansio()))
        return;
    Lukko lukko;
    if (!lukko.Ota())
        return;
    if (score::ReadScoreFile(Paikallinen(Polku())).status == score::ReadStatus::Missing)
        score::SaveFileAtomically(Paikallinen(Polku()), vanha.bytes, vanha.permissions & 0777);
}

} // namespace

QString Kansio() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString Polku() {
    return Kansio() + QLatin1Char('/') + QString::fromLatin1(score::kFileName);
}

score::FileContent Lataa() {
    if (Kansio().isEmpty())
        return {};
    score::FileContent tiedosto = score::ReadScoreFile(Paikallinen(Polku()));
    if (tiedosto.status != score::ReadStatus::Missing)
        return tiedosto;
    score::FileContent vanha = score::ReadScoreFile(score::kFileName);
    if (vanha.status != score::ReadStatus::Read)
        return tiedosto;
    TuoVanha(vanha);
    return vanha;
}

std::optional<yhdistys::Tulokset> Tallenna(const yhdistys::Tulokset& pelin,
                                           const yhdistys::Muutokset& muutokset) {
    if (Kansio().isEmpty() || !QDir().mkpath(Kansio()))
        return std::nullopt;
    Lukko lukko;
    if (!lukko.Ota())
        return std::nullopt;
    const std::string polku = Paikallinen(Polku());
    const score::FileContent levylla = score::ReadScoreFile(polku);
    if (levylla.status == score::ReadStatus::Unreadable)
        return std::nullopt;
    yhdistys::Tulokset tulokset = pelin;
    if (levylla.status == score::ReadStatus::Read) {
        yhdistys::Tulokset luettu{{}, pelin.asetukset};
        score::ParseScoreFile(levylla.bytes, luettu.taulukko, luettu.asetukset);
        tulokset = yhdistys::Yhdista(luettu, muutokset);
    }
    if (!score::SaveFileAtomically(polku,
                                   score::WriteScoreFile(tulokset.taulukko, tulokset.asetukset)))
        return std::nullopt;
    return tulokset;
}

} // namespace tulostiedosto
