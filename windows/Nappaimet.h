// SPDX-License-Identifier: MIT
#pragma once
// The game's keys, in one table. The main window binds its shortcuts from it, and their tool
// tips name them from it; the manual pages and docs/accessibility.md list the same keys, which
// a test holds to this table both ways.
#include <array>
#include <string_view>

namespace nappaimet {

// What a key of the main window's shortcuts clicks; Muualla: bound elsewhere (the focus
// chain, the board's key handler, the windows' default and cancel buttons).
enum class Kohde { Apua, Sarja, Peli, Asetukset, Parhaat, Versio, Ulos, Muualla };

struct Nappain {
    std::string_view nimi;     // as the English pages name it; a shortcut as Qt's portable text
    std::string_view suomeksi; // as the Finnish page names it
    Kohde kohde;
};

inline constexpr std::array<Nappain, 13> kNappaimet{{
    {"F1", "F1", Kohde::Apua},
    {"F2", "F2", Kohde::Sarja},
    {"F3", "F3", Kohde::Peli},
    {"F4", "F4", Kohde::Asetukset},
    {"F5", "F5", Kohde::Parhaat},
    {"F12", "F12", Kohde::Versio},
    {"Ctrl+Q", "Ctrl+Q", Kohde::Ulos},
    {"Tab", "Sarkain", Kohde::Muualla},
    {"Shift+Tab", "Vaihto+Sarkain", Kohde::Muualla},
    {"Arrow keys", "Nuolinäppäimet", Kohde::Muualla},
    {"Space", "Välilyönti", Kohde::Muualla},
    {"Enter", "Enter", Kohde::Muualla},
    {"Esc", "Esc", Kohde::Muualla},
}};

// The key that clicks a target of the main window's shortcuts.
constexpr std::string_view NappainKohteelle(Kohde kohde) {
    for (const Nappain& nappain : kNappaimet) {
        if (nappain.kohde == kohde)
            return nappain.nimi;
    }
    return {};
}

} // namespace nappaimet
