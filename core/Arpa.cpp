// SPDX-License-Identifier: MIT
#include "core/Arpa.h"

#include <ctime>
#include <random>

namespace {

std::mt19937& Generaattori() {
    // Built on the first call with the standard's default seed, so draws made before any seeding
    // repeat the same sequence in every run.
    static std::mt19937 generaattori;
    return generaattori;
}

std::uint32_t Veto31() {
    return Generaattori()() >> 1;
}

} // namespace

int Arvo(int n) {
    if (n <= 0)
        return 0;
    return static_cast<int>(Veto31() % static_cast<std::uint32_t>(n));
}

void AlustaArpa() {
    AsetaSiemen(static_cast<std::uint32_t>(std::time(nullptr)));
}

void AsetaSiemen(std::uint32_t siemen) {
    Generaattori().seed(siemen);
}
