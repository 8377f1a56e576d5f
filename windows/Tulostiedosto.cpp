// SPDX-License-Identifier: MIT
#include "windows/Tulostiedosto.h"

#include "core/Lukko.h"

#include <pwd.h>
#include <QDir>
#include <QFile>
#include <unistd.h>

namespace tulostiedosto {

namespace {

// A save takes milliseconds; a lock held longer belongs to a game that hangs.
constexpr int kLukonOdotusMs = 5000;

const QString kKansionNimi = QStringLiteral("hurjapomppeli");

std::string Paikallinen(const QString& polku) {
    return QFile::encodeName(polku).toStdString();
}

// An environment variable that names a folder: only an absolute path counts. A relative one
// would name another folder in every working folder.
QString Kansioksi(const char* muuttuja) {
    const QByteArray arvo = qgetenv(muuttuja);
    return arvo.startsWith('/') ? QFile::decodeName(arvo) : QString();
}

// HOME, or where it is missing the home folder that the password database gives this user;
// empty when neither names one.
QString Koti() {
    const QString koti = Kansioksi("HOME");
    if (!koti.isEmpty())
        return koti;
    const passwd* kayttaja = ::getpwuid(::getuid());
    if (kayttaja && kayttaja->pw_dir && kayttaja->pw_dir[0] == '/')
        return QFile::decodeName(kayttaja->pw_dir);
    return {};
}

// The file as it is now, with this game's unsaved changes merged in. nullopt when it cannot
// be read; the game's own results when there is none.
std::optional<yhdistys::Tulokset> Yhdistetty(const std::string& polku,
                                             const yhdistys::Tulokset& pelin,
                                             const yhdistys::Muutokset& muutokset) {
    const score::FileContent levylla = score::ReadScoreFile(polku);
    if (levylla.status == score::ReadStatus::Unreadable)
        return std::nullopt;
    if (levylla.status == score::ReadStatus::Missing)
        return pelin;
    yhdistys::Tulokset luettu{{}, pelin.asetukset};
    score::ParseScoreFile(levylla.bytes, luettu.taulukko, luettu.asetukset);
    return yhdistys::Yhdista(luettu, muutokset);
}

// Makes the data folder and copies the file of the working folder into it, unless another
// game has just put a file there.
void TuoVanha(const score::FileContent& vanha, score::SaveSystemCalls& kutsut) {
    if (!QDir().mkpath(Kansio()))
        return;
    const std::string polku = Paikallinen(Polku());
    Lukko lukko(polku);
    if (!lukko.Ota(kLukonOdotusMs))
        return;
    if (score::ReadScoreFile(polku).status == score::ReadStatus::Missing)
        score::SaveFileAtomically(polku, vanha.bytes, kutsut, vanha.permissions & 0777);
}

} // namespace

QString Kansio() {
    QString perusta = Kansioksi("XDG_DATA_HOME");
    if (perusta.isEmpty()) {
        const QString koti = Koti();
        if (koti.isEmpty())
            return {};
        perusta = koti + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(perusta + QLatin1Char('/') + kKansionNimi);
}

QString Polku() {
    return Kansio() + QLatin1Char('/') + QString::fromLatin1(score::kFileName);
}

score::FileContent Lataa() {
    score::SaveSystemCalls jarjestelma;
    return Lataa(jarjestelma);
}

score::FileContent Lataa(score::SaveSystemCalls& kutsut) {
    if (Kansio().isEmpty())
        return {};
    score::FileContent tiedosto = score::ReadScoreFile(Paikallinen(Polku()));
    if (tiedosto.status != score::ReadStatus::Missing)
        return tiedosto;
    score::FileContent vanha = score::ReadScoreFile(score::kFileName);
    if (vanha.status != score::ReadStatus::Read)
        return tiedosto;
    TuoVanha(vanha, kutsut);
    return vanha;
}

std::optional<yhdistys::Tulokset> Tallenna(const yhdistys::Tulokset& pelin,
                                           const yhdistys::Muutokset& muutokset) {
    score::SaveSystemCalls jarjestelma;
    return Tallenna(pelin, muutokset, jarjestelma);
}

std::optional<yhdistys::Tulokset> Tallenna(const yhdistys::Tulokset& pelin,
                                           const yhdistys::Muutokset& muutokset,
                                           score::SaveSystemCalls& kutsut) {
    if (Kansio().isEmpty() || !QDir().mkpath(Kansio()))
        return std::nullopt;
    const std::string polku = Paikallinen(Polku());
    Lukko lukko(polku);
    if (!lukko.Ota(kLukonOdotusMs))
        return std::nullopt;
    const std::optional<yhdistys::Tulokset> tulokset = Yhdistetty(polku, pelin, muutokset);
    if (!tulokset ||
        !score::SaveFileAtomically(
            polku, score::WriteScoreFile(tulokset->taulukko, tulokset->asetukset), kutsut))
        return std::nullopt;
    return tulokset;
}

std::optional<yhdistys::Tulokset> Lue(const yhdistys::Tulokset& pelin,
                                      const yhdistys::Muutokset& muutokset) {
    if (Kansio().isEmpty())
        return std::nullopt;
    const std::string polku = Paikallinen(Polku());
    Lukko lukko(polku);
    if (!lukko.Ota(kLukonOdotusMs))
        return std::nullopt;
    return Yhdistetty(polku, pelin, muutokset);
}

} // namespace tulostiedosto
