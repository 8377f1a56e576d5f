// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// The board and its rules, free of any window. A board is 12 x 12 tiles of value 0 ... 10,
// indexed [x][y]; a tap lowers the four neighbours of a tile by one.
namespace lauta {

constexpr int Koko = 12;       // columns and rows
constexpr int RuudunKoko = 30; // pixels per tile on the board picture
constexpr int Taysi = 10;      // the highest tile value
constexpr int LaudanKoko = Koko * RuudunKoko;

using Ruudukko = std::array<std::array<std::int32_t, Koko>, Koko>;

// Cells (x, y) in the order they were chosen.
using Siirrot = std::vector<std::pair<int, int>>;

// What the rules need of the screen: drawing one tile picture and showing what was drawn.
class Piirto {
public:
    virtual ~Piirto() = default;
    virtual void PiirraRuutu(int arvo, int px, int py) = 0;
    virtual void PaivitaLauta() = 0;
};

enum class Tilanne { Kesken, Tyhjennetty, Jumissa };

// Calls f(nx, ny) for each neighbour of (x, y) on the board: left, up, right, down.
template <class F> void NaapuritJarjestyksessa(int x, int y, F&& f) {
    if (x > 0)
        f(x - 1, y);
    if (y > 0)
        f(x, y - 1);
    if (x < Koko - 1)
        f(x + 1, y);
    if (y < Koko - 1)
        f(x, y + 1);
}

// True when a neighbour of (x, y) is full (10): the generator may not choose (x, y).
bool NaapuriTaynna(const Ruudukko& ruudut, int x, int y);

// True when no neighbour of (x, y) is empty: a tap on (x, y) is legal.
bool SiirtoLaillinen(const Ruudukko& ruudut, int x, int y);

// A new board made of n taps run backwards, with Arvo() choosing the cells; every tile is
// then drawn and the board shown once. Generation stops early when no cell may be chosen
// any more, so it always ends; every board it makes can be cleared by tapping the chosen
// cells in reverse order. When `valitut` is given, it is cleared and receives the chosen
// cells, the first chosen first.
void ArvoLauta(Ruudukko& ruudut, int n, Piirto& piirto, Siirrot* valitut = nullptr);

// Lowers the neighbours of (x, y) and draws each at once. Only after SiirtoLaillinen(x, y).
void Napauta(Ruudukko& ruudut, int x, int y, Piirto& piirto);

// Cleared when every tile is empty; otherwise stuck when no tap is legal.
Tilanne Laske(const Ruudukko& ruudut);

} // namespace lauta
