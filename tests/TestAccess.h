// SPDX-License-Identifier: MIT
// A state of play set by hand, without playing up to it: each field of the flow as the game
// names it, to read and to write. Nothing is told to the flow's listener: a test that wants
// the window to show the change makes it show it (NewBoardShown).
#pragma once

#include "core/Pelikulku.h"

namespace pelikulku {

struct TestAccess {
    static lauta::Ruudukko& Ruudut(Pelikulku& k) { return k.ruudut_; }
    static bool& PeliKaynnissa(Pelikulku& k) { return k.lautaPelissa_; }
    static bool& HiiriAlhaalla(Pelikulku& k) { return k.hiiriAlhaalla_; }
    static std::int32_t& Pisteet(Pelikulku& k) { return k.pisteet_; }
    static std::int32_t& AikaJaljella(Pelikulku& k) { return k.aikaJaljella_; }
    static std::int32_t& SarjanAlkutaso(Pelikulku& k) { return k.sarjanAlkutaso_; }
    static std::int32_t& Sija(Pelikulku& k) { return k.sija_; }
    static std::int32_t& EnnatysPisteet(Pelikulku& k) { return k.ennatysPisteet_; }
    static std::array<std::int32_t, score::kRows>& ParhaatPisteet(Pelikulku& k) {
        return k.parhaatPisteet_;
    }
    static score::GameSettings& Asetukset(Pelikulku& k) { return k.asetukset_; }
    static void SeuraavaKentta(Pelikulku& k) { k.SeuraavaKentta(); }
    static void ArvoLauta(Pelikulku& k, std::int32_t n) { k.ArvoLauta(n); }
    // The board as set by hand, drawn and told as a new one.
    static void NewBoardShown(Pelikulku& k) {
        if (k.kuuntelija_)
            k.kuuntelija_->LautaUusittiin();
    }
};

} // namespace pelikulku
