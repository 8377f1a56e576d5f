// SPDX-License-Identifier: MIT
#include "core/Lukko.h"

#include "core/Posix.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using Kello = std::chrono::steady_clock;

// How often a lock held by another game is tried again.
constexpr auto kValiMs = std::chrono::milliseconds(10);
// Each round either holds the lock or has removed something that stood in its way; this
// many rounds mean that something keeps coming back.
constexpr int kKierroksia = 100;

} // namespace

Lukko::Lukko(std::string scoreFilePath) : tulostiedosto_(std::move(scoreFilePath)) {}

Lukko::~Lukko() {
    Vapauta();
}

bool Lukko::Ota(int odotusMs) {
    Vapauta();
    const auto raja = Kello::now() + std::chrono::milliseconds(odotusMs);
    for (int kierros = 0; kierros < kKierroksia; ++kierros) {
        switch (AvaaLukkotiedosto()) {
        case Avaus::Avattu:
            break;
        case Avaus::Poistettu:
            continue;
        case Avaus::EiLukkotiedostoa:
            if (!AvaaTulostiedosto()) {
                pidetty_ = true; // nothing there that a lock could guard
                return true;
            }
            break;
        case Avaus::Virhe:
            return false;
        }
        if (!OdotaLukkoa(raja)) {
            Vapauta();
            return false;
        }
        // The holder before may have removed or replaced the file while this one waited:
        // then the lock is on a file that no other game will open again.
        if (YhaSamaTiedosto()) {
            pidetty_ = true;
            return true;
        }
        Vapauta();
    }
    return false;
}

void Lukko::Vapauta() {
    if (fd_ >= 0) {
        // Removed while still locked, so that a game waiting for it sees that it is gone.
        if (pidetty_ && omaTiedosto_)
            ::unlink(polku_.c_str());
        ::close(fd_);
        fd_ = -1;
    }
    pidetty_ = false;
    omaTiedosto_ = false;
}

Lukko::Avaus Lukko::AvaaLukkotiedosto() {
    polku_ = tulostiedosto_ + ".lock";
    // Never follows a link, and a FIFO under the name does not block the open. Opened for
    // writing where it may be: over NFS an exclusive lock needs that.
    constexpr int kLiput = O_NOFOLLOW | O_NONBLOCK;
    fd_ = OpenRetryingInterrupts(polku_.c_str(), O_RDWR | O_CREAT | kLiput, 0666);
    if (fd_ < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        const int syy = errno;
        fd_ = OpenRetryingInterrupts(polku_.c_str(), O_RDONLY | kLiput); // one that is there
        if (fd_ < 0 && errno == ENOENT)
            errno = syy;
    }
    if (fd_ < 0) {
        switch (errno) {
        case ELOOP: // a symbolic link
            return ::unlink(polku_.c_str()) == 0 ? Avaus::Poistettu : Avaus::EiLukkotiedostoa;
        case EISDIR:
            return ::rmdir(polku_.c_str()) == 0 ? Avaus::Poistettu : Avaus::EiLukkotiedostoa;
        case EACCES:
        case EPERM:
        case EROFS:
            return Avaus::EiLukkotiedostoa;
        default:
            return Avaus::Virhe;
        }
    }
    struct stat tiedot {};
    if (::fstat(fd_, &tiedot) != 0 || !S_ISREG(tiedot.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return ::unlink(polku_.c_str()) == 0 ? Avaus::Poistettu : Avaus::EiLukkotiedostoa;
    }
    omaTiedosto_ = true;
    return Avaus::Avattu;
}

bool Lukko::AvaaTulostiedosto() {
    polku_ = tulostiedosto_;
    omaTiedosto_ = false;
    // Written to where it may be, as over NFS an exclusive lock needs; only opened here.
    for (const int tapa : {O_RDWR, O_RDONLY, O_WRONLY}) {
        fd_ = OpenRetryingInterrupts(polku_.c_str(), tapa | O_NONBLOCK);
        if (fd_ >= 0 || errno == ENOENT)
            break;
    }
    return fd_ >= 0;
}

bool Lukko::OdotaLukkoa(Kello::time_point raja) {
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || Kello::now() >= raja)
            return false;
        std::this_thread::sleep_for(kValiMs);
    }
}

bool Lukko::YhaSamaTiedosto() const {
    struct stat avattu {};
    struct stat nimella {};
    return ::fstat(fd_, &avattu) == 0 && ::stat(polku_.c_str(), &nimella) == 0 &&
           avattu.st_dev == nimella.st_dev && avattu.st_ino == nimella.st_ino;
}
