// SPDX-License-Identifier: MIT
// The flow of play without any window: how each game starts, goes on and ends, the buttons'
// rules, the countdown, the ranking and the rows waiting to be saved, and what the listener is
// told in which order.
#include "core/Arpa.h"
#include "core/Pelikulku.h"
#include "TestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using pelikulku::Ajanmuutos;
using pelikulku::Loppu;
using pelikulku::Pelikulku;
using pelikulku::Pelitila;
using pelikulku::TestAccess;

namespace {

using Loki = std::vector<std::string>;

// The two ends of the 32-bit range serve as inputs where a plain addition or subtraction would
// overflow, so the tests can see that scores, levels and times stop at the limit.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The overloads turn enum values into words, so a failed log comparison shows readable text. The
// switch has no default, which lets a compiler warn when an enumerator is added.
std::string Nimi(Pelitila tila) {
    switch (tila) {
    case Pelitila::EiPelia:
        return "EiPelia";
    case Pelitila::Sarja:
        return "Sarja";
    case Pelitila::Yksittainen:
        return "Yksittainen";
    }
    // Reached by a value outside the enumerators; the question mark then appears in the log line
    // and fails the comparison.
    return "?";
}

std::string Nimi(Loppu loppu) {
    switch (loppu) {
    case Loppu::Tyhjennetty:
        return "Tyhjennetty";
    case Loppu::Jumissa:
        return "Jumissa";
    case Loppu::AikaLoppui:
        return "AikaLoppui";
    }
    return "?";
}

std::string Nimi(Ajanmuutos muutos) {
    switch (muutos) {
    case Ajanmuutos::Alkoi:
        return "Alkoi";
    case Ajanmuutos::Kului:
        return "Kului";
    case Ajanmuutos::Nollattu:
        return "Nollattu";
    }
    return "?";
}

// The state as a line, so that a message can be checked against what play was at that moment.
std::string Tilanne(const Pelikulku& k) {
    // The numbers are 0 or 1 in the expected lines: "Yksittainen peli 1 kello 1 nappi 1" is a
    // single game under way with its countdown running and its button usable.
    return Nimi(k.Tila()) + " peli " + std::to_string(k.PeliKaynnissa()) + " kello " +
           std::to_string(int(k.AikaKay())) + " nappi " +
           std::to_string(int(k.PeliNappiKaytossa()));
}

// The text ends at the first zero byte, or at the buffer's size if it holds none, so a full buffer
// is not read past its end. Bytes behind the zero byte are dropped here; tests that care about
// them compare the buffers themselves.
std::string NimiTekstina(const score::NameBuffer& puskuri) {
    return std::string(reinterpret_cast<const char*>(puskuri.data()),
                       strnlen(reinterpret_cast<const char*>(puskuri.data()), puskuri.size()));
}

// Writes down each call as a line with what the call and the flow say at that moment.
class Kirjuri : public pelikulku::Kuuntelija {
public:
    // Keeps a reference and not a copy, because every logged line has to show the flow as it is
    // during the call. The flow must therefore outlive this object's use.
    explicit Kirjuri(const Pelikulku& kulku) : kulku_(kulku) {}

    Loki loki;
    // Runs inside LautaLoppui, as the main window's message would.
    std::function<void(Loppu)> viestinAikana;

    // The state is read inside the call, so the line also shows what had already been set by then.
    // At a start it reads "peli 0", since the state is told before the board is in play.
    void TilaMuuttui() override { loki.push_back("Tila " + Tilanne(kulku_)); }
    void PisteetMuuttuivat() override {
        loki.push_back("Pisteet " + std::to_string(kulku_.Pisteet()));
    }
    void AikaMuuttui(Ajanmuutos muutos) override {
        // The remaining time comes from the flow and not from the argument, so the line proves
        // that the new time was stored before it was told.
        loki.push_back("Aika " + Nimi(muutos) + " " + std::to_string(kulku_.AikaJaljella()));
    }
    void LautaUusittiin() override { loki.push_back("Lauta"); }
    // Squares are written in the order they are given, which makes the order part of what the
    // tests compare.
    void RuudutMuuttuivat(const lauta::Siirrot& ruudut) override {
        std::string rivi = "Ruudut";
        for (const auto& [x, y] : ruudut)
            rivi += " " + std::to_string(x) + "," + std::to_string(y);
        loki.push_back(rivi);
    }
    void Napautettu(int x, int y) override {
        loki.push_back("Napautettu " + std::to_string(x) + "," + std::to_string(y));
    }
    void LaitonSiirto(int x, int y) override {
        loki.push_back("Laiton " + std::to_string(x) + "," + std::to_string(y));
    }
    void KenttaAlkoi() override {
        loki.push_back("Kentta " + std::to_string(kulku_.Kentta()) + " taso " +
                       std::to_string(kulku_.SarjanTaso()));
    }
    void PeliAlkoi() override { loki.push_back("PeliAlkoi"); }
    void LautaLoppui(Loppu loppu) override {
        // Written before the callback runs, so whatever the callback sets off is logged behind
        // this line.
        loki.push_back("Loppui " + Nimi(loppu) + " | " + Tilanne(kulku_));
        // Calling an empty std::function throws std::bad_function_call, and many tests set no
        // callback.
        if (viestinAikana)
            viestinAikana(loppu);
    }
    void Keskeytetty(Pelitila tila) override { loki.push_back("Keskeytetty " + Nimi(tila)); }
    void SijaAnsaittu() override {
        loki.push_back("Sija " + std::to_string(kulku_.Sija()) + " pisteet " +
                       std::to_string(kulku_.EnnatysPisteet()));
    }
    // The row numbers are joined into one line, so a single call that names rows 2 and 7 gives
    // "Taulukko 2 7", while two calls would give two lines.
    void TaulukkoMuuttui(const std::vector<int>& rivit) override {
        std::string rivi = "Taulukko";
        for (int r : rivit)
            rivi += " " + std::to_string(r);
        loki.push_back(rivi);
    }

private:
    const Pelikulku& kulku_;
};

// The default rows: 800 down to 35.
score::ScoreTable Oletustaulukko() {
    // The names carry their row number, so a test can tell which row moved where even when scores
    // are equal.
    score::ScoreTable taulukko;
    for (int rivi = 0; rivi < score::kRows; ++rivi) {
        // Gives 800, 715, 630, 545, 460, 375, 290, 205, 120 and 35. The ranks expected below come
        // from this list: 460 equals row 4 and takes its place, 300 falls between 375 and 290 and
        // so gets row 6.
        taulukko.scores[rivi] = 800 - 85 * rivi;
        const std::string nimi = "Rivi" + std::to_string(rivi);
        // The extra byte copies the terminating zero: "Rivi3" is five characters, so six bytes are
        // written.
        std::memcpy(taulukko.names[rivi].data(), nimi.c_str(), nimi.size() + 1);
    }
    return taulukko;
}

// The fields are, in order, whether the time limit is on, the limit in seconds, the seconds a tap
// adds and the number of taps a single game's board is made of. The two constants differ in the
// first field alone.
constexpr score::GameSettings kEiAikaa{0, 60, 3, 60};
constexpr score::GameSettings kAjalla{1, 60, 3, 60};

// Boards set by hand around the tile (5, 5), whose neighbours are (4, 5), (5, 4), (6, 5), (5, 6).
enum class Lauta {
    Tyhjentyva, // one tap on (5, 5) clears it
    Jumiutuva,  // one tap on (5, 5) leaves only (0, 0), which no tap reaches alone
    Jatkuva,    // a tap on (5, 5) leaves it for a second tap there, which clears it
};

// A tap lowers the neighbours of the tapped tile by one and is legal when none of them is empty.
// With ones around (5, 5) a single tap empties them; with twos a second tap is needed.
lauta::Ruudukko Ruudut(Lauta lauta) {
    // The braces zero the whole board, so the tiles set below are the only ones with a value. The
    // parameter shares its name with the namespace, which works because a name in front of :: is
    // looked up among namespaces and types, not variables.
    lauta::Ruudukko r{};
    const int arvo = lauta == Lauta::Jatkuva ? 2 : 1;
    // The first index is x and the second is y. The middle tile (5, 5) stays at 0, since a tile's
    // own value does not decide whether it can be tapped.
    r[4][5] = r[5][4] = r[6][5] = r[5][6] = arvo;
    if (lauta == Lauta::Jumiutuva)
        r[0][0] = 1;
    return r;
}

// The board after one tap on (5, 5).
lauta::Ruudukko Jalkeen(Lauta lauta) {
    // The expected board is worked out by hand and not by the flow's own tap, so an error there
    // cannot hide itself. Jatkuva goes from twos to ones, Tyhjentyva to an empty board, and
    // Jumiutuva keeps its 1 at (0, 0).
    lauta::Ruudukko r = Ruudut(lauta);
    r[4][5] -= 1;
    r[5][4] -= 1;
    r[6][5] -= 1;
    r[5][6] -= 1;
    return r;
}

// The order is left, up, right, down, the same in which a tap tells its lowered tiles.
const char* const kNaapurit = "Ruudut 4,5 5,4 6,5 5,6";

// One game's flow with its listener, at start-up with the default rows and the given settings.
class Peli {
public:
    // The defaults give an untimed flow with the ten default rows; a test passes its own settings
    // or table when the case depends on them.
    explicit Peli(const score::GameSettings& asetukset = kEiAikaa,
                  const score::ScoreTable& taulukko = Oletustaulukko()) {
        kulku.Kuuntele(&kirjuri);
        // The same settings go in here and with the loaded table below, so the flow begins with no
        // unsaved change of settings.
        kulku.Alusta(asetukset);
        AsetaSiemen(39); // the boards drawn are the same every run
        kulku.Ladattu(taulukko, asetukset);
        // Whatever start-up told the listener is dropped, so a test's first look at the log holds
        // nothing but the results of its own steps.
        kirjuri.loki.clear();
    }

    // Overwrites the tiles directly, so the listener hears nothing and the score stays. It has to
    // come after the button that starts a game, because the start draws a board of its own over
    // whatever was there.
    void AsetaLauta(Lauta lauta) { TestAccess::Ruudut(kulku) = Ruudut(lauta); }

    // A tap and its release, as a click is.
    void Napsauta(int x = 5, int y = 5) {
        // The release matters: a taken press stays latched, and a second one would be ignored
        // until then.
        kulku.Napauta(x, y);
        kulku.Vapauta();
    }

    // Hands over the lines and leaves the log empty, so the next look shows just what happened in
    // between. Tests also call it and drop the result, to clear away their preparations.
    Loki Ota() {
        Loki loki;
        loki.swap(kirjuri.loki);
        return loki;
    }

    // Declared before the listener because members are built in this order and the listener's
    // initializer binds a reference to the flow.
    Pelikulku kulku;
    Kirjuri kirjuri{kulku};
};

// GoogleTest builds a new fixture for every test, so no score, board or log is carried from one
// test to the next. The flow here is untimed and has the default rows.
class PelikulkuTest : public ::testing::Test {
protected:
    Peli peli;
    // A short name for the flow inside peli; it must stand after peli, which has to exist before
    // the reference is bound to it.
    Pelikulku& kulku = peli.kulku;
};

// ---- How a game starts

TEST_F(PelikulkuTest, StartUpHasNoGameAndBothButtons) {
    EXPECT_EQ(kulku.Tila(), Pelitila::EiPelia);
    EXPECT_EQ(kulku.PeliKaynnissa(), 0);
    EXPECT_EQ(kulku.SarjaKaynnissa(), 0);
    EXPECT_FALSE(kulku.AikaKay());
    EXPECT_TRUE(kulku.PeliNappiKaytossa());
    // The series' first level and its step are readable before any series has been started.
    EXPECT_EQ(kulku.SarjanAlkutaso(), 15);
    EXPECT_EQ(kulku.SarjanLisays(), 15);
    // The names are held through pointers, which are set once the table has been loaded and become
    // null again after VapautaNimet.
    for (const auto& nimi : kulku.ParhaatNimet())
        EXPECT_NE(nimi, nullptr);
    EXPECT_EQ(kulku.Taulukko(), Oletustaulukko());
    EXPECT_TRUE(kulku.TallentamattomatRivit().empty());
    EXPECT_FALSE(kulku.AsetuksetMuuttuneet());
}

// Runs each kind of start from the same leftovers and compares the whole log, so an extra, absent
// or misplaced message fails. The first state line has "peli 0" because the board comes after it;
// a timed start tells the state once more when the countdown runs.
TEST(Pelikulku, EachStartTellsItsStepsInOrder) {
    const struct {
        const char* nimi;
        score::GameSettings asetukset;
        // A pointer to the member function that stands for the button, so one loop can press
        // either.
        void (Pelikulku::*nappi)();
        Loki odotettu;
        Pelitila tila;
        // The time is set to 7 before the start: a series resets it to 0, an untimed game leaves
        // the 7, and a timed game replaces it with the limit of 60.
        std::int32_t aikaJaljella;
        bool kello;
    } tapaukset[] = {
        {"series",
         kAjalla,
         &Pelikulku::SarjaNappi,
         {"Pisteet 0", "Aika Nollattu 0", "Tila Sarja peli 0 kello 0 nappi 0", "Lauta",
          "Kentta 1 taso 15"},
         Pelitila::Sarja,
         0,
         false},
        {"single game without a countdown",
         kEiAikaa,
         &Pelikulku::PeliNappi,
         {"Pisteet 0", "Tila Yksittainen peli 0 kello 0 nappi 1", "Lauta", "PeliAlkoi"},
         Pelitila::Yksittainen,
         7,
         false},
        {"single game with a countdown",
         kAjalla,
         &Pelikulku::PeliNappi,
         {"Pisteet 0", "Tila Yksittainen peli 0 kello 0 nappi 1", "Lauta",
          "Tila Yksittainen peli 1 kello 1 nappi 1", "Aika Alkoi 60", "PeliAlkoi"},
         Pelitila::Yksittainen,
         60,
         true},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        Peli peli(t.asetukset);
        // What the last game left: a start counts from 0, and an untimed start keeps the time.
        TestAccess::Pisteet(peli.kulku) = 12;
        TestAccess::AikaJaljella(peli.kulku) = 7;
        (peli.kulku.*t.nappi)();
        EXPECT_EQ(peli.Ota(), t.odotettu);
        EXPECT_EQ(peli.kulku.Tila(), t.tila);
        EXPECT_EQ(peli.kulku.PeliKaynnissa(), 1);
        EXPECT_EQ(peli.kulku.Pisteet(), 0);
        EXPECT_EQ(peli.kulku.AikaJaljella(), t.aikaJaljella);
        EXPECT_EQ(peli.kulku.AikaKay(), t.kello);
    }
}

TEST(Pelikulku, SingleGameBoardIsMadeOfTasoTaps) {
    // With 15 taps the sum can be at most 60 and with 60 taps at most 240. It may be less, because
    // a tap at an edge reaches three tiles and one in a corner two.
    for (const std::int32_t taso : {0, 15, 60}) {
        Peli peli({0, 60, 3, taso});
        peli.kulku.PeliNappi();
        int summa = 0;
        for (const auto& sarake : peli.kulku.Ruudut())
            for (const int arvo : sarake)
                summa += arvo;
        // Every reverse tap raises up to four tiles; at most four per tap, none without one.
        EXPECT_LE(summa, 4 * taso) << taso;
        EXPECT_EQ(summa == 0, taso == 0) << taso;
    }
}

// Level 0 gives an empty board, yet the flow does not take it for a cleared one: the end is looked
// for after a tap, and no tap is legal here.
TEST_F(PelikulkuTest, LevelZeroGameHasNoLegalTapAndEndsOnlyByItsButton) {
    TestAccess::Asetukset(kulku).Taso = 0;
    kulku.PeliNappi();
    peli.Ota();
    // No release is needed between these presses. A refused press sets no latch, so all of them
    // are answered, one message for each column.
    for (int x = 0; x < lauta::Koko; ++x)
        kulku.Napauta(x, 3);
    EXPECT_EQ(peli.Ota().size(), size_t{lauta::Koko});
    EXPECT_EQ(kulku.PeliKaynnissa(), 1);
    kulku.PeliNappi();
    EXPECT_EQ(peli.Ota(), (Loki{"Tila EiPelia peli 0 kello 0 nappi 1", "Keskeytetty Yksittainen"}));
}

// ---- How a board goes on and ends

enum class Tapa { Sarja, Peli, AjallinenPeli };

// Crosses the three ways of playing with the three boards. One tap on (5, 5) decides every case,
// and the log shows what comes before the message and what after it.
TEST(Pelikulku, EachWayABoardGoesOnOrEnds) {
    const std::string pisteet = "Pisteet 300";
    const struct {
        const char* nimi;
        Tapa tapa;
        Lauta lauta;
        Loki odotettu;
        Pelitila tilaLopuksi;
        std::int32_t peliLopuksi;
    } tapaukset[] = {
        // A cleared series board: the message comes between the boards, the next after it.
        {"series cleared",
         Tapa::Sarja,
         Lauta::Tyhjentyva,
         {pisteet, kNaapurit, "Napautettu 5,5", "Loppui Tyhjennetty | Sarja peli 0 kello 0 nappi 0",
          "Lauta", "Kentta 2 taso 30"},
         Pelitila::Sarja,
         1},
        // A stuck series ends before its message and ranks after it: 300 goes below 375.
        {"series stuck",
         Tapa::Sarja,
         Lauta::Jumiutuva,
         {pisteet, kNaapurit, "Napautettu 5,5", "Tila EiPelia peli 0 kello 0 nappi 1",
          "Loppui Jumissa | EiPelia peli 0 kello 0 nappi 1", "Sija 6 pisteet 300"},
         Pelitila::EiPelia,
         0},
        {"series goes on",
         Tapa::Sarja,
         Lauta::Jatkuva,
         {pisteet, kNaapurit, "Napautettu 5,5"},
         Pelitila::Sarja,
         1},
        // A single game ends before its message and never ranks.
        {"game cleared",
         Tapa::Peli,
         Lauta::Tyhjentyva,
         {pisteet, kNaapurit, "Napautettu 5,5", "Tila EiPelia peli 0 kello 0 nappi 1",
          "Loppui Tyhjennetty | EiPelia peli 0 kello 0 nappi 1"},
         Pelitila::EiPelia,
         0},
        {"game stuck",
         Tapa::Peli,
         Lauta::Jumiutuva,
         {pisteet, kNaapurit, "Napautettu 5,5", "Tila EiPelia peli 0 kello 0 nappi 1",
          "Loppui Jumissa | EiPelia peli 0 kello 0 nappi 1"},
         Pelitila::EiPelia,
         0},
        {"game goes on",
         Tapa::Peli,
         Lauta::Jatkuva,
         {pisteet, kNaapurit, "Napautettu 5,5"},
         Pelitila::Yksittainen,
         1},
        // With 20 seconds left and a bonus of 3 a tap shows 23 first; the countdown stops
        // before the message, so no time-out can follow it.
        {"timed game cleared",
         Tapa::AjallinenPeli,
         Lauta::Tyhjentyva,
         {"Aika Kului 23", pisteet, kNaapurit, "Napautettu 5,5",
          "Tila EiPelia peli 0 kello 0 nappi 1",
          "Loppui Tyhjennetty | EiPelia peli 0 kello 0 nappi 1"},
         Pelitila::EiPelia,
         0},
        {"timed game stuck",
         Tapa::AjallinenPeli,
         Lauta::Jumiutuva,
         {"Aika Kului 23", pisteet, kNaapurit, "Napautettu 5,5",
          "Tila EiPelia peli 0 kello 0 nappi 1", "Loppui Jumissa | EiPelia peli 0 kello 0 nappi 1"},
         Pelitila::EiPelia,
         0},
        {"timed game goes on",
         Tapa::AjallinenPeli,
         Lauta::Jatkuva,
         {"Aika Kului 23", pisteet, kNaapurit, "Napautettu 5,5"},
         Pelitila::Yksittainen,
         1},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        Peli peli(t.tapa == Tapa::AjallinenPeli ? kAjalla : kEiAikaa);
        if (t.tapa == Tapa::Sarja)
            peli.kulku.SarjaNappi();
        else
            peli.kulku.PeliNappi();
        peli.AsetaLauta(t.lauta);
        // One below 300, so the tap's single point brings the score to 300, which would have a
        // place in the table. That makes the absence of a rank line in the single games
        // meaningful.
        TestAccess::Pisteet(peli.kulku) = 299;
        // Set in every case, but told in the timed ones alone, as 20 + 3 = 23. The untimed cases
        // expect no time line at all.
        TestAccess::AikaJaljella(peli.kulku) = 20;
        peli.Ota();
        bool viestiLuettu = false;
        // Runs while the end message is open, between the log line and whatever the flow does
        // next, so it can see a state that is gone once the tap returns.
        peli.kirjuri.viestinAikana = [&](Loppu) {
            // The next series board comes only after the message has been read.
            if (t.tapa == Tapa::Sarja) {
                EXPECT_EQ(peli.kulku.SarjanTaso(), 15);
            }
            // The finished board must still stand behind the message, just as the tap left it.
            EXPECT_EQ(peli.kulku.Ruudut(), Jalkeen(t.lauta)) << "no new board yet";
            viestiLuettu = true;
        };
        peli.kulku.Napauta(5, 5);
        EXPECT_EQ(peli.Ota(), t.odotettu);
        EXPECT_EQ(viestiLuettu, t.lauta != Lauta::Jatkuva);
        EXPECT_EQ(peli.kulku.Tila(), t.tilaLopuksi);
        // A cleared series is running again by now, because its next board was dealt before the
        // tap returned.
        EXPECT_EQ(peli.kulku.PeliKaynnissa(), t.peliLopuksi);
        EXPECT_EQ(peli.kulku.Pisteet(), 300);
        EXPECT_EQ(peli.kulku.AikaKay(), t.tapa == Tapa::AjallinenPeli && t.peliLopuksi == 1);
        // Holds for the stuck series too: a rank alone saves nothing, a row starts to wait when
        // its name is entered.
        EXPECT_TRUE(peli.kulku.TallentamattomatRivit().empty());
    }
}

// The same board again after a stuck or cleared single game: the button starts a new game.
TEST_F(PelikulkuTest, GameEndedByItselfStartsAgainByItsButton) {
    // The same button stops a running game, so this also checks that a game ended by its board no
    // longer counts as running. The clearing tap left the score at 1, and the new start puts it
    // back to 0.
    kulku.PeliNappi();
    peli.AsetaLauta(Lauta::Tyhjentyva);
    peli.Napsauta();
    ASSERT_EQ(kulku.Tila(), Pelitila::EiPelia);
    kulku.PeliNappi();
    EXPECT_EQ(kulku.Tila(), Pelitila::Yksittainen);
    EXPECT_EQ(kulku.PeliKaynnissa(), 1);
    EXPECT_EQ(kulku.Pisteet(), 0);
}

TEST_F(PelikulkuTest, SeriesBoardsGrowByFifteenAndTheScoreRunsOn) {
    kulku.SarjaNappi();
    // Every board takes two taps, one that goes on and one that clears it, so the score is 2, 4, 6
    // and 8 while the levels are 15, 30, 45 and 60. The level follows the number of boards
    // cleared, not the tiles set by hand.
    for (int kentta = 1; kentta <= 4; ++kentta) {
        EXPECT_EQ(kulku.SarjanTaso(), 15 * kentta);
        EXPECT_EQ(kulku.Kentta(), kentta);
        peli.AsetaLauta(Lauta::Jatkuva);
        peli.Napsauta();
        peli.Napsauta();
        EXPECT_EQ(kulku.Pisteet(), 2 * kentta);
    }
    EXPECT_EQ(kulku.Tila(), Pelitila::Sarja);
}

TEST_F(PelikulkuTest, StoppedSeriesEndsThenRanksWithoutMessage) {
    kulku.SarjaNappi();
    // Equal to row 4 of the default table, so the score takes rank 4 and not 5.
    TestAccess::Pisteet(kulku) = 460;
    peli.Ota();
    kulku.SarjaNappi();
    // There is no "Loppui" line, since that message belongs to boards that end by themselves. The
    // state has changed before the stop is told, and the rank comes last. The score stays on show
    // until a name is entered.
    EXPECT_EQ(peli.Ota(), (Loki{"Tila EiPelia peli 0 kello 0 nappi 1", "Keskeytetty Sarja",
                                "Sija 4 pisteet 460"}));
    EXPECT_EQ(kulku.Pisteet(), 460);
}

TEST_F(PelikulkuTest, StoppedGameStopsItsCountdownAndNeverRanks) {
    // Written straight into the flow, so no settings message is logged; the start reads the limit
    // from here.
    TestAccess::Asetukset(kulku) = kAjalla;
    kulku.PeliNappi();
    // Far above the best row's 800, so a missing rank line cannot be blamed on a low score.
    TestAccess::Pisteet(kulku) = 5000;
    peli.Ota();
    kulku.PeliNappi();
    EXPECT_EQ(peli.Ota(), (Loki{"Tila EiPelia peli 0 kello 0 nappi 1", "Keskeytetty Yksittainen"}));
    EXPECT_FALSE(kulku.AikaKay());
    // A tick that arrives after the stop must find no countdown to lower.
    kulku.Naks();
    EXPECT_TRUE(peli.Ota().empty());
}

// ---- The buttons

TEST_F(PelikulkuTest, SeriesButtonIsRefusedDuringSingleGame) {
    // The series button neither starts a series nor ends the single game here; it is ignored
    // without a message.
    kulku.PeliNappi();
    peli.Ota();
    kulku.SarjaNappi();
    EXPECT_TRUE(peli.Ota().empty());
    EXPECT_EQ(kulku.Tila(), Pelitila::Yksittainen);
}

TEST_F(PelikulkuTest, SingleGameIsRefusedDuringSeriesAndWhileSettingsAreOpen) {
    kulku.SarjaNappi();
    EXPECT_FALSE(kulku.PeliNappiKaytossa());
    peli.Ota();
    kulku.PeliNappi();
    EXPECT_TRUE(peli.Ota().empty());
    EXPECT_EQ(kulku.Tila(), Pelitila::Sarja);

    // A second flow, because the first one is in a series and would refuse the button for that
    // reason alone.
    Peli asetuksissa;
    asetuksissa.kulku.AsetuksetAvattu();
    // Opening the settings is told as a state change although no game starts or ends, since the
    // button's availability is part of the state.
    EXPECT_EQ(asetuksissa.Ota(), Loki{"Tila EiPelia peli 0 kello 0 nappi 0"});
    asetuksissa.kulku.PeliNappi();
    EXPECT_TRUE(asetuksissa.Ota().empty());
    EXPECT_EQ(asetuksissa.kulku.Tila(), Pelitila::EiPelia);
}

// Two things take the single game's button away: open settings and a series. Closing the settings
// gives it back unless a series runs, and the end of a series gives it back even if the settings
// are still open. A cleared board does not end the series, so the button stays off.
TEST(Pelikulku, SettingsWindowAndSeriesShareTheSingleGameButton) {
    const struct {
        const char* nimi;
        std::function<void(Peli&)> kulku;
        bool nappi;
    } tapaukset[] = {
        {"settings closed", [](Peli& p) { p.kulku.AsetuksetSuljettu(); }, true},
        {"series started while settings are open", [](Peli& p) { p.kulku.SarjaNappi(); }, false},
        {"settings closed during a series",
         [](Peli& p) {
             p.kulku.SarjaNappi();
             p.kulku.AsetuksetSuljettu();
         },
         false},
        {"series stopped while settings are open",
         [](Peli& p) {
             p.kulku.SarjaNappi();
             p.kulku.SarjaNappi();
         },
         true},
        {"series stuck while settings are open",
         [](Peli& p) {
             p.kulku.SarjaNappi();
             p.AsetaLauta(Lauta::Jumiutuva);
             p.Napsauta();
         },
         true},
        {"series board cleared while settings are open",
         [](Peli& p) {
             p.kulku.SarjaNappi();
             p.AsetaLauta(Lauta::Tyhjentyva);
             p.Napsauta();
         },
         false},
        {"series ended, then settings closed",
         [](Peli& p) {
             p.kulku.SarjaNappi();
             p.kulku.SarjaNappi();
             p.kulku.AsetuksetSuljettu();
         },
         true},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        Peli peli;
        // Every case starts with the settings open; the steps in the table follow from there.
        peli.kulku.AsetuksetAvattu();
        t.kulku(peli);
        EXPECT_EQ(peli.kulku.PeliNappiKaytossa(), t.nappi);
        // Pressing the button checks that the flag and the flow agree: the press starts a game
        // exactly when the button is shown as usable.
        peli.kulku.PeliNappi();
        EXPECT_EQ(peli.kulku.Tila() == Pelitila::Yksittainen, t.nappi);
    }
}

TEST_F(PelikulkuTest, SettingsChangeIsToldAndMarkedUnsaved) {
    // All four values differ from the fixture's settings, so a field that was not taken over would
    // show.
    const score::GameSettings uudet{1, 90, 5, 30};
    kulku.AsetaAsetukset(uudet);
    EXPECT_EQ(peli.Ota(), Loki{"Tila EiPelia peli 0 kello 0 nappi 1"});
    EXPECT_EQ(kulku.Asetukset(), uudet);
    EXPECT_TRUE(kulku.AsetuksetMuuttuneet());
    EXPECT_TRUE(kulku.AikarajaKaytossa());
    // The changes carry both the new settings and the ones last saved, and the saved ones must not
    // move along with the new.
    EXPECT_EQ(kulku.Muutokset().asetukset, uudet);
    EXPECT_EQ(kulku.Muutokset().tallennetutAsetukset, kEiAikaa);
    kulku.SarjaNappi();
    EXPECT_FALSE(kulku.AikarajaKaytossa()) << "a series shows no countdown";
}

// ---- Taps that are not taken

TEST_F(PelikulkuTest, IgnoredPressesChangeNothing) {
    // Compares board, score, time and latch after one press that must not count. An illegal tap is
    // told to the listener, the other refusals are silent. Tile (4, 5) holds a 2 and is still
    // illegal, because its own neighbours are empty.
    const struct {
        const char* nimi;
        std::function<void(Peli&)> ennen;
        int x, y;
        Loki odotettu;
    } tapaukset[] = {
        {"before any game", [](Peli&) {}, 5, 5, {}},
        {"after a game stopped",
         [](Peli& p) {
             p.kulku.PeliNappi();
             p.kulku.PeliNappi();
         },
         5,
         5,
         {}},
        {"between series boards",
         [](Peli& p) {
             p.kulku.SarjaNappi();
             // The state remains a series while no board is in play, which is how the flow stands
             // while the message about a cleared board is open.
             TestAccess::PeliKaynnissa(p.kulku) = false;
         },
         5,
         5,
         {}},
        {"while the press is held",
         [](Peli& p) {
             p.kulku.PeliNappi();
             TestAccess::HiiriAlhaalla(p.kulku) = true;
         },
         5,
         5,
         {}},
        {"off the board", [](Peli& p) { p.kulku.PeliNappi(); }, -1, 5, {}},
        {"off the board below", [](Peli& p) { p.kulku.PeliNappi(); }, 5, lauta::Koko, {}},
        {"illegal tap", [](Peli& p) { p.kulku.PeliNappi(); }, 0, 0, {"Laiton 0,0"}},
        {"illegal tap beside a full tile",
         [](Peli& p) { p.kulku.PeliNappi(); },
         4,
         5,
         {"Laiton 4,5"}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // Timed, so that a press wrongly taken would change the time from 20 to 23 and not just
        // the score.
        Peli peli(kAjalla);
        t.ennen(peli);
        // After the preparation, because starting a game there would replace this board.
        peli.AsetaLauta(Lauta::Jatkuva);
        TestAccess::AikaJaljella(peli.kulku) = 20;
        // Read before the press, since one case begins with the latch already set and must keep
        // it.
        const bool hiiri = peli.kulku.HiiriAlhaalla();
        peli.Ota();
        peli.kulku.Napauta(t.x, t.y);
        EXPECT_EQ(peli.Ota(), t.odotettu);
        EXPECT_EQ(peli.kulku.Ruudut(), Ruudut(Lauta::Jatkuva));
        EXPECT_EQ(peli.kulku.Pisteet(), 0);
        EXPECT_EQ(peli.kulku.AikaJaljella(), 20);
        EXPECT_EQ(peli.kulku.HiiriAlhaalla(), hiiri) << "an ignored press sets no latch";
    }
}

// The second press changes nothing because the first has not been released. After the release the
// next press counts, clears the board and ends the game, so the last release arrives with no game
// running.
TEST_F(PelikulkuTest, HeldPressTapsOnceUntilReleased) {
    kulku.PeliNappi();
    peli.AsetaLauta(Lauta::Jatkuva);
    kulku.Napauta(5, 5);
    EXPECT_EQ(kulku.HiiriAlhaalla(), 1);
    kulku.Napauta(5, 5);
    EXPECT_EQ(kulku.Pisteet(), 1);
    kulku.Vapauta();
    kulku.Napauta(5, 5);
    EXPECT_EQ(kulku.Pisteet(), 2);
    // A release is taken whatever the state.
    kulku.Vapauta();
    EXPECT_EQ(kulku.HiiriAlhaalla(), 0);
}

// The order is left, up, right, down, and neighbours outside the board are left out: two remain in
// a corner and three at an edge.
TEST(Pelikulku, TapLowersExactlyTheNeighboursInBoardOrder) {
    const struct {
        int x, y;
        const char* ruudut;
    } tapaukset[] = {
        {0, 0, "Ruudut 1,0 0,1"},         {11, 11, "Ruudut 10,11 11,10"},
        {0, 6, "Ruudut 0,5 1,6 0,7"},     {6, 0, "Ruudut 5,0 7,0 6,1"},
        {7, 3, "Ruudut 6,3 7,2 8,3 7,4"},
    };
    for (const auto& t : tapaukset) {
        Peli peli;
        peli.kulku.PeliNappi();
        lauta::Ruudukko taynna{};
        for (auto& sarake : taynna)
            sarake.fill(3);
        // Threes everywhere make any tap legal, and no tap can empty or block the board. A lowered
        // tile is the only way to get a 2.
        TestAccess::Ruudut(peli.kulku) = taynna;
        peli.Ota();
        peli.kulku.Napauta(t.x, t.y);
        EXPECT_EQ(peli.Ota(),
                  (Loki{"Pisteet 1", t.ruudut,
                        "Napautettu " + std::to_string(t.x) + "," + std::to_string(t.y)}));
        int laskeneet = 0;
        for (int x = 0; x < lauta::Koko; ++x)
            for (int y = 0; y < lauta::Koko; ++y)
                laskeneet += peli.kulku.Ruudut()[x][y] == 2;
        // The text holds one comma for each square, so counting commas gives the number of tiles
        // that should have been lowered. Any further tile that changed to 2 breaks the equality.
        EXPECT_EQ(laskeneet, int(std::count(t.ruudut, t.ruudut + std::strlen(t.ruudut), ',')));
    }
}

// ---- The countdown

TEST_F(PelikulkuTest, TickWithoutCountdownDoesNothing) {
    // The 5 survives ticks with no game and with an untimed one. It is the start of the series
    // that sets it to 0, so the final 0 does not come from ticking.
    TestAccess::AikaJaljella(kulku) = 5;
    kulku.Naks();
    kulku.PeliNappi(); // untimed
    kulku.Naks();
    kulku.PeliNappi();
    kulku.SarjaNappi(); // a series has no countdown, also with the limit on
    // Switched on after the series has started: the tick must go by whether a countdown runs, not
    // by the setting.
    TestAccess::Asetukset(kulku).AikarajaPaalla = 1;
    peli.Ota();
    kulku.Naks();
    EXPECT_TRUE(peli.Ota().empty());
    EXPECT_EQ(kulku.AikaJaljella(), 0);
}

// A limit of 3 shows 2, 1 and 0, and the fourth tick loses. Zero and negative limits lose at the
// first tick, and kMin covers the value from which one more second could not be subtracted without
// overflow.
TEST(Pelikulku, CountdownIsLostAtTheTickAfterZero) {
    const struct {
        std::int32_t aikaraja;
        // 64 bits wide, so the subtraction in the expected text is done in 64 bits as well.
        std::int64_t naksuja; // ticks before the one that loses
    } tapaukset[] = {{60, 60}, {3, 3}, {0, 0}, {-5, 0}, {kMin, 0}};
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.aikaraja);
        Peli peli({1, t.aikaraja, 3, 60});
        peli.kulku.PeliNappi();
        peli.Ota();
        for (std::int64_t i = 1; i <= t.naksuja; ++i) {
            peli.kulku.Naks();
            ASSERT_EQ(peli.Ota(), Loki{"Aika Kului " + std::to_string(t.aikaraja - i)});
        }
        bool viestissa = false;
        // A time-out differs from a cleared or stuck single game: there the game has ended before
        // its message, here it ends after it.
        peli.kirjuri.viestinAikana = [&](Loppu) {
            // The countdown has stopped, the game still runs while its message is read.
            EXPECT_FALSE(peli.kulku.AikaKay());
            EXPECT_EQ(peli.kulku.PeliKaynnissa(), 1);
            // This tick arrives inside the handling of another. It must leave no line between the
            // message and the final state line in the log checked below.
            peli.kulku.Naks(); // no tick comes while the message is open
            viestissa = true;
        };
        peli.kulku.Naks();
        EXPECT_TRUE(viestissa);
        // Three steps: the clock stops and the state is told, the message is shown with the game
        // still running, and then the game ends.
        EXPECT_EQ(peli.Ota(), (Loki{"Tila Yksittainen peli 1 kello 0 nappi 1",
                                    "Loppui AikaLoppui | Yksittainen peli 1 kello 0 nappi 1",
                                    "Tila EiPelia peli 0 kello 0 nappi 1"}));
        EXPECT_EQ(peli.kulku.Tila(), Pelitila::EiPelia);
        EXPECT_EQ(peli.kulku.PeliKaynnissa(), 0);
        peli.kulku.Naks();
        EXPECT_TRUE(peli.Ota().empty());
    }
}

TEST(Pelikulku, TapAddsItsBonusAtOnce) {
    // The expected values agree with adding the bonus plus one second and then taking one off: 20
    // + 4 - 1 = 23. At the top of the range the addition stops at kMax, and the second taken off
    // leaves kMax - 1.
    const struct {
        std::int32_t jaljella, bonus, jalkeen;
    } tapaukset[] = {
        {20, 3, 23},
        {20, 0, 20},
        {0, 0, 0}, // still lost at the next tick
        {20, 60, 80},
        {kMax, 3, kMax - 1}, // the sum saturates, then the tap's own second goes
        {20, kMax, kMax - 1},
        {kMax, kMax, kMax - 1},
        {20, -5, 15},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(std::to_string(t.jaljella) + " + " + std::to_string(t.bonus));
        Peli peli({1, 60, t.bonus, 60});
        peli.kulku.PeliNappi();
        peli.AsetaLauta(Lauta::Jatkuva);
        TestAccess::AikaJaljella(peli.kulku) = t.jaljella;
        peli.Ota();
        peli.Napsauta();
        EXPECT_EQ(peli.Ota(), (Loki{"Aika Kului " + std::to_string(t.jalkeen), "Pisteet 1",
                                    kNaapurit, "Napautettu 5,5"}));
        // True for the row with 0 left as well: a tap that leaves 0 does not lose, the next tick
        // does.
        EXPECT_TRUE(peli.kulku.AikaKay());
        EXPECT_EQ(peli.kulku.AikaJaljella(), t.jalkeen);
    }
}

// A bonus below -1, which only an edited score file brings, can run the time out in the tap
// itself: the game is lost on time once, and the same tap clearing the board ends nothing more.
TEST(Pelikulku, TapThatRunsTheTimeOutEndsTheGameOnce) {
    // The three boards would end as cleared, as stuck or not at all. With the time gone all of
    // them must give the same single end.
    for (const Lauta lauta : {Lauta::Tyhjentyva, Lauta::Jumiutuva, Lauta::Jatkuva}) {
        SCOPED_TRACE(int(lauta));
        Peli peli({1, 60, kMin, 60});
        peli.kulku.PeliNappi();
        peli.AsetaLauta(lauta);
        // Two seconds plus a bonus of kMin is far below zero, so the time is out before the board
        // is judged.
        TestAccess::AikaJaljella(peli.kulku) = 2;
        peli.Ota();
        int viesteja = 0;
        peli.kirjuri.viestinAikana = [&](Loppu loppu) {
            EXPECT_EQ(loppu, Loppu::AikaLoppui);
            ++viesteja;
        };
        peli.Napsauta();
        EXPECT_EQ(viesteja, 1);
        EXPECT_EQ(peli.kulku.Tila(), Pelitila::EiPelia);
        // The tap still earns its point although it lost the game.
        EXPECT_EQ(peli.kulku.Pisteet(), 1);
        peli.kulku.PeliNappi();
        EXPECT_EQ(peli.kulku.Tila(), Pelitila::Yksittainen) << "a new game starts";
    }
}

// ---- Saturation

TEST_F(PelikulkuTest, ScoreStaysAtItsLimit) {
    kulku.SarjaNappi();
    peli.AsetaLauta(Lauta::Jatkuva);
    // The next point would overflow, so the addition has to stop at the limit.
    TestAccess::Pisteet(kulku) = kMax;
    peli.Napsauta();
    EXPECT_EQ(kulku.Pisteet(), kMax);
    // The board left by the first tap would be cleared by the next one. This one gets stuck and so
    // ends the series, which is what brings the score to the ranking.
    peli.AsetaLauta(Lauta::Jumiutuva);
    peli.Ota();
    peli.Napsauta();
    const Loki loki = peli.Ota();
    EXPECT_EQ(loki.back(), "Sija 0 pisteet " + std::to_string(kMax));
}

TEST_F(PelikulkuTest, SeriesLevelStaysAtItsLimit) {
    kulku.SarjaNappi();
    // The running series keeps the level it started with; the new value is used by the next start.
    // Hence the two presses below, the first to stop and the second to start.
    TestAccess::SarjanAlkutaso(kulku) = kMax - 20;
    // A series level as far as the sum goes: the next board's level saturates.
    kulku.SarjaNappi();
    kulku.SarjaNappi();
    EXPECT_EQ(kulku.SarjanTaso(), kMax - 20);
    // From kMax - 20 the step of 15 gives kMax - 5. The next sum would pass the limit and becomes
    // kMax, and it stays there on the board after that.
    for (const std::int32_t taso : {kMax - 5, kMax, kMax}) {
        peli.AsetaLauta(Lauta::Tyhjentyva);
        peli.Napsauta();
        EXPECT_EQ(kulku.SarjanTaso(), taso);
        EXPECT_EQ(kulku.PeliKaynnissa(), 1);
    }
}

// ---- The ranking

TEST(Pelikulku, SeriesScoreRanksAboveEveryRowItEquals) {
    // The scores sit around the edges of rows: 715 equals row 1 and takes its place, 714 falls to
    // row 2. At the bottom 35 ties with the last row and gets in, while 34 finds no place.
    const struct {
        std::int32_t pisteet;
        int sija; // -1: no place
    } tapaukset[] = {
        {801, 0}, {800, 0}, {799, 1}, {715, 1},   {714, 2},  {36, 9},
        {35, 9},  {34, -1}, {0, -1},  {kMin, -1}, {kMax, 0},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.pisteet);
        Peli peli;
        peli.kulku.SarjaNappi();
        TestAccess::Pisteet(peli.kulku) = t.pisteet;
        peli.Ota();
        peli.kulku.SarjaNappi();
        Loki odotettu{"Tila EiPelia peli 0 kello 0 nappi 1", "Keskeytetty Sarja"};
        // Without a place the log must end with the stop itself.
        if (t.sija >= 0)
            odotettu.push_back("Sija " + std::to_string(t.sija) + " pisteet " +
                               std::to_string(t.pisteet));
        EXPECT_EQ(peli.Ota(), odotettu);
        if (t.sija < 0)
            continue;
        // Asserted, because the checks that follow use the rank as an index.
        ASSERT_TRUE(peli.kulku.KirjaaEnnatys("Uusi"));
        const score::ScoreTable taulukko = peli.kulku.Taulukko();
        EXPECT_EQ(taulukko.scores[t.sija], t.pisteet);
        EXPECT_EQ(NimiTekstina(taulukko.names[t.sija]), "Uusi");
        // The row that stood there, an equal one too, moves down one.
        if (t.sija < score::kRows - 1) {
            EXPECT_EQ(taulukko.scores[t.sija + 1], Oletustaulukko().scores[t.sija]);
        }
        Loki muuttuneet{"Taulukko"};
        // Each row from the rank to the last one has changed, since all of them moved down: rank 7
        // gives "Taulukko 7 8 9". The names differ, so a moved row counts as changed even if the
        // scores are equal.
        for (int rivi = t.sija; rivi < score::kRows; ++rivi)
            muuttuneet[0] += " " + std::to_string(rivi);
        EXPECT_EQ(peli.Ota(), muuttuneet);
    }
}

TEST(Pelikulku, TiedRowsTakeTheNewScoreAboveThem) {
    score::ScoreTable tasan = Oletustaulukko();
    // The new 400 goes to row 2, above the three that were there, and one of the two 50s drops off
    // the end.
    tasan.scores = {900, 500, 400, 400, 400, 300, 200, 100, 50, 50};
    Peli peli(kEiAikaa, tasan);
    peli.kulku.SarjaNappi();
    TestAccess::Pisteet(peli.kulku) = 400;
    peli.kulku.SarjaNappi();
    EXPECT_EQ(peli.kulku.Sija(), 2);
    ASSERT_TRUE(peli.kulku.KirjaaEnnatys("Tasan"));
    const std::array<std::int32_t, score::kRows> odotettu = {900, 500, 400, 400, 400,
                                                             400, 300, 200, 100, 50};
    EXPECT_EQ(peli.kulku.ParhaatPisteet(), odotettu);
    // Four equal scores in a row do not show which is the new one; the names do.
    EXPECT_EQ(NimiTekstina(peli.kulku.Taulukko().names[2]), "Tasan");
    EXPECT_EQ(NimiTekstina(peli.kulku.Taulukko().names[3]), "Rivi2");
}

TEST_F(PelikulkuTest, NameIsCutToNineteenBytesAndWaitsToBeSaved) {
    kulku.SarjaNappi();
    // Falls between 545 and 460, so the new name lands in row 4.
    TestAccess::Pisteet(kulku) = 500;
    kulku.SarjaNappi();
    ASSERT_TRUE(kulku.KirjaaEnnatys(std::string(25, 'x')));
    const score::ScoreTable taulukko = kulku.Taulukko();
    EXPECT_EQ(NimiTekstina(taulukko.names[4]), std::string(19, 'x'));
    ASSERT_EQ(kulku.TallentamattomatRivit().size(), 1u);
    EXPECT_EQ(kulku.TallentamattomatRivit()[0].nimi, taulukko.names[4]);
    EXPECT_EQ(kulku.TallentamattomatRivit()[0].pisteet, 500);
    // The changes handed out for saving must hold the same row, cut name included, as the list of
    // waiting rows.
    const yhdistys::Muutokset muutokset = kulku.Muutokset();
    ASSERT_EQ(muutokset.uudetRivit.size(), 1u);
    EXPECT_EQ(muutokset.uudetRivit[0].nimi, taulukko.names[4]);
    EXPECT_EQ(muutokset.uudetRivit[0].pisteet, 500);
    EXPECT_EQ(kulku.Tulokset().taulukko, taulukko);

    // A second name waits behind the first, oldest first; a save takes both.
    kulku.SarjaNappi();
    // Goes in at row 3, which the first entry left untouched, so the buffer there still holds
    // "Rivi3" when the new name is written over it.
    TestAccess::Pisteet(kulku) = 600;
    kulku.SarjaNappi();
    ASSERT_TRUE(kulku.KirjaaEnnatys("ab"));
    ASSERT_EQ(kulku.TallentamattomatRivit().size(), 2u);
    EXPECT_EQ(kulku.TallentamattomatRivit()[0].pisteet, 500);
    EXPECT_EQ(kulku.TallentamattomatRivit()[1].pisteet, 600);
    // The whole buffer waits, with the bytes of "Rivi3" behind the new name's zero byte.
    const score::NameBuffer& toinen = kulku.TallentamattomatRivit()[1].nimi;
    EXPECT_EQ(toinen, kulku.Taulukko().names[3]);
    // Both strings are built with a length, because a plain C string would end at the first zero
    // byte and the bytes behind it would go unchecked.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(toinen.data()), 6),
              std::string("ab\0i3\0", 6));
    // Handing back the flow's own results stands for a finished save; the rows that waited are
    // then taken care of.
    kulku.Tallennettu(kulku.Tulokset());
    EXPECT_TRUE(kulku.TallentamattomatRivit().empty());
}

TEST(Pelikulku, ScoreGoesToZeroAfterTheNameOnlyWhenNoGameRuns) {
    const struct {
        const char* nimi;
        // Runs between the ranking and the name, as play can go on while the name is being typed.
        std::function<void(Peli&)> nimenAikana;
        std::int32_t pisteetLopuksi;
    } tapaukset[] = {
        {"no game", [](Peli&) {}, 0},
        {"a series started meanwhile",
         [](Peli& p) {
             p.kulku.SarjaNappi();
             p.AsetaLauta(Lauta::Jatkuva);
             p.Napsauta();
         },
         1},
        {"a single game started meanwhile",
         [](Peli& p) {
             p.kulku.PeliNappi();
             p.AsetaLauta(Lauta::Jatkuva);
             p.Napsauta();
         },
         1},
        {"a series between its boards",
         [](Peli& p) {
             p.kulku.SarjaNappi();
             TestAccess::Pisteet(p.kulku) = 7;
             // The state is still a series although no board is in play, and the score of 7 must
             // survive. What decides is therefore whether a game or series is on, not whether a
             // board is running.
             TestAccess::PeliKaynnissa(p.kulku) = false;
         },
         7},
        {"a single game started and ended meanwhile",
         [](Peli& p) {
             p.kulku.PeliNappi();
             p.AsetaLauta(Lauta::Tyhjentyva);
             p.Napsauta();
         },
         0},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        Peli peli;
        peli.kulku.SarjaNappi();
        TestAccess::Pisteet(peli.kulku) = 460;
        peli.kulku.SarjaNappi();
        t.nimenAikana(peli);
        // The ranked 460 is kept apart from the running score, which has changed by now in several
        // of the cases.
        ASSERT_TRUE(peli.kulku.KirjaaEnnatys("Odottava"));
        // The score ranked is the one entered, at its rank, whatever ran meanwhile.
        EXPECT_EQ(peli.kulku.ParhaatPisteet()[4], 460);
        EXPECT_EQ(NimiTekstina(peli.kulku.Taulukko().names[4]), "Odottava");
        EXPECT_EQ(peli.kulku.Pisteet(), t.pisteetLopuksi);
    }
}

// One result at a time waits for its name. A later one with a place takes over, and one without a
// place changes nothing.
TEST_F(PelikulkuTest, NewerResultReplacesTheWaitingOne) {
    kulku.SarjaNappi();
    // Between 120 and 35, so it gets the last row, number 9.
    TestAccess::Pisteet(kulku) = 100;
    kulku.SarjaNappi();
    EXPECT_EQ(kulku.Sija(), 9);
    kulku.SarjaNappi();
    TestAccess::Pisteet(kulku) = 700;
    peli.Ota();
    kulku.SarjaNappi();
    EXPECT_EQ(peli.Ota().back(), "Sija 2 pisteet 700");
    ASSERT_TRUE(kulku.KirjaaEnnatys("Uudempi"));
    // The 700 pushed 35 off the end. Had 100 been entered as well, it would stand in the table, so
    // its absence shows that the first result is gone.
    const std::array<std::int32_t, score::kRows> odotettu = {800, 715, 700, 630, 545,
                                                             460, 375, 290, 205, 120};
    EXPECT_EQ(kulku.ParhaatPisteet(), odotettu) << "the older result did not enter";
    ASSERT_EQ(kulku.TallentamattomatRivit().size(), 1u);

    // A result below the list leaves the one waiting as it was.
    kulku.SarjaNappi();
    // Ranked against the table that now holds 700: seven rows are above 300, so the rank is 7 and
    // no longer 6.
    TestAccess::Pisteet(kulku) = 300;
    kulku.SarjaNappi();
    kulku.SarjaNappi();
    TestAccess::Pisteet(kulku) = 1;
    peli.Ota();
    kulku.SarjaNappi();
    EXPECT_EQ(peli.Ota().back(), "Keskeytetty Sarja");
    EXPECT_EQ(kulku.Sija(), 7);
    EXPECT_EQ(kulku.EnnatysPisteet(), 300);
}

// The rank found at the end of the series is provisional. If the table changes before the name
// comes, the place is worked out anew, and the result may have lost it altogether.
TEST(Pelikulku, NameIsRankedAgainstTheTableAsItIsThen) {
    const struct {
        const char* nimi;
        std::array<std::int32_t, score::kRows> toisenPelin;
        bool mukaan;
        int sija;
    } tapaukset[] = {
        {"another game's rows above it",
         {900, 890, 880, 870, 860, 850, 460, 300, 200, 100},
         true,
         6},
        {"another game's rows took the whole list",
         {990, 980, 970, 960, 950, 940, 930, 920, 910, 461},
         false,
         -1},
        {"an equal tenth row", {990, 980, 970, 960, 950, 940, 930, 920, 910, 460}, true, 9},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        Peli peli;
        peli.kulku.SarjaNappi();
        TestAccess::Pisteet(peli.kulku) = 460;
        peli.kulku.SarjaNappi();
        ASSERT_EQ(peli.kulku.Sija(), 4);
        score::ScoreTable tiedostossa = Oletustaulukko();
        tiedostossa.scores = t.toisenPelin;
        // A save can bring in rows that another game wrote, and these replace the ones the rank of
        // 4 was based on.
        peli.kulku.Tallennettu({tiedostossa, kEiAikaa});
        peli.Ota();
        // The call returns false when the score no longer has a place: 460 against a tenth row of
        // 461 stays out, against 460 it gets in.
        EXPECT_EQ(peli.kulku.KirjaaEnnatys("Myohassa"), t.mukaan);
        // The score is cleared in both outcomes, also when no row was written.
        EXPECT_EQ(peli.kulku.Pisteet(), 0);
        if (!t.mukaan) {
            // A result that lost its place must leave no trace: the table is the same, nothing
            // waits to be saved and the listener hears nothing.
            EXPECT_EQ(peli.kulku.Taulukko(), tiedostossa);
            EXPECT_TRUE(peli.kulku.TallentamattomatRivit().empty());
            EXPECT_TRUE(peli.Ota().empty());
            continue;
        }
        EXPECT_EQ(peli.kulku.Sija(), t.sija);
        EXPECT_EQ(peli.kulku.ParhaatPisteet()[t.sija], 460);
        EXPECT_EQ(NimiTekstina(peli.kulku.Taulukko().names[t.sija]), "Myohassa");
        ASSERT_EQ(peli.kulku.TallentamattomatRivit().size(), 1u);
        EXPECT_EQ(peli.kulku.TallentamattomatRivit()[0].pisteet, 460);
    }
}

// The rank check may be called while the message about the stuck board is still open. The result
// is then ranked at once, and the flow must not rank it again when the message closes.
TEST(Pelikulku, StuckSeriesRanksOnceAlsoWhenTheEndComesDuringItsMessage) {
    for (const bool signaali : {false, true}) {
        SCOPED_TRACE(signaali);
        Peli peli;
        peli.kulku.SarjaNappi();
        peli.AsetaLauta(Lauta::Jumiutuva);
        // The tap adds one point and gives 460, which ties with row 4.
        TestAccess::Pisteet(peli.kulku) = 459;
        peli.Ota();
        peli.kirjuri.viestinAikana = [&](Loppu) {
            EXPECT_EQ(peli.kirjuri.loki.back().rfind("Loppui Jumissa", 0), 0u)
                << "no rank before the message";
            if (signaali)
                peli.kulku.TarkistaOdottavaEnnatys();
        };
        peli.Napsauta();
        const Loki loki = peli.Ota();
        EXPECT_EQ(std::count(loki.begin(), loki.end(), "Sija 4 pisteet 460"), 1);
        // Ranked already: a later call ranks nothing again.
        peli.kulku.TarkistaOdottavaEnnatys();
        EXPECT_TRUE(peli.Ota().empty());
    }
}

// Tries the rank check with no game, and again after a stuck single game, both with a score that
// would lead the table. The score is set twice because starting a game clears it.
TEST_F(PelikulkuTest, SingleGameNeverRanks) {
    TestAccess::Pisteet(kulku) = 5000;
    kulku.TarkistaOdottavaEnnatys();
    kulku.PeliNappi();
    peli.AsetaLauta(Lauta::Jumiutuva);
    TestAccess::Pisteet(kulku) = 5000;
    peli.Napsauta();
    kulku.TarkistaOdottavaEnnatys();
    const Loki loki = peli.Ota();
    // Searching backwards from position 0 can match just at the start, so this counts the lines
    // that begin with "Sija".
    EXPECT_EQ(std::count_if(loki.begin(), loki.end(),
                            [](const std::string& s) { return s.rfind("Sija", 0) == 0; }),
              0);
}

// ---- The table and the file

TEST_F(PelikulkuTest, TableChangeTellsExactlyTheChangedRows) {
    score::ScoreTable taulukko = Oletustaulukko();
    // 650 still lies between 715 and 545, so the rows keep their order and row 2 is the only one
    // whose score differs.
    taulukko.scores[2] = 650;
    taulukko.names[7][0] = 'X';
    kulku.Tallennettu({taulukko, kEiAikaa});
    EXPECT_EQ(peli.Ota(), Loki{"Taulukko 2 7"});
    kulku.TaulukkoLevylta(taulukko);
    EXPECT_TRUE(peli.Ota().empty()) << "nothing changed";
    // A byte behind the name's zero byte is part of the row too.
    taulukko.names[9][15] = 'z';
    kulku.TaulukkoLevylta(taulukko);
    EXPECT_EQ(peli.Ota(), Loki{"Taulukko 9"});
    EXPECT_EQ(kulku.Taulukko(), taulukko);
}

// A table in the wrong order is sorted when it is loaded, because finding a rank relies on scores
// that fall from row to row.
TEST(Pelikulku, LoadedRowsAreRankedAgainstInOrder) {
    score::ScoreTable sekaisin = Oletustaulukko();
    std::swap(sekaisin.scores[0], sekaisin.scores[9]);
    // The names are swapped along with the scores, so sorting whole rows gives back the default
    // table exactly. Sorting the scores alone would leave the names in the wrong rows.
    std::swap(sekaisin.names[0], sekaisin.names[9]);
    Peli peli(kEiAikaa, sekaisin);
    EXPECT_EQ(peli.kulku.Taulukko(), Oletustaulukko());
}

TEST_F(PelikulkuTest, SaveTakesAnotherGamesSettingsAndTellsThemOnce) {
    kulku.AsetaAsetukset({0, 120, 3, 60});
    ASSERT_TRUE(kulku.AsetuksetMuuttuneet());
    peli.Ota();
    // The saved result brings different settings from the ones set here. They replace the unsaved
    // ones, and nothing is left marked as changed.
    kulku.Tallennettu({Oletustaulukko(), kAjalla});
    EXPECT_EQ(peli.Ota(), Loki{"Tila EiPelia peli 0 kello 0 nappi 1"});
    EXPECT_EQ(kulku.Asetukset(), kAjalla);
    EXPECT_FALSE(kulku.AsetuksetMuuttuneet());
    kulku.Tallennettu({Oletustaulukko(), kAjalla});
    EXPECT_TRUE(peli.Ota().empty()) << "nothing changed";
}

TEST_F(PelikulkuTest, NamesGoAtTheEndAndTheTableKeepsItsScores) {
    kulku.VapautaNimet();
    for (const auto& nimi : kulku.ParhaatNimet())
        EXPECT_EQ(nimi, nullptr);
    // Only the names are released; the scores can still be read afterwards.
    EXPECT_EQ(kulku.Taulukko().scores, Oletustaulukko().scores);
    // An empty table differs from the rows held, but with the names gone the listener must not be
    // told to show them.
    kulku.TaulukkoLevylta(score::ScoreTable{});
    EXPECT_TRUE(peli.Ota().empty()) << "rows without names are not told";
}

// ---- A new board

TEST_F(PelikulkuTest, NewBoardIsToldBeforeItsStart) {
    kulku.SarjaNappi();
    const Loki alku = peli.Ota();
    const auto lauta = std::find(alku.begin(), alku.end(), "Lauta");
    const auto kentta = std::find(alku.begin(), alku.end(), "Kentta 1 taso 15");
    // Both lines must have been found before their positions are compared, since an end iterator
    // would make the order below meaningless.
    ASSERT_NE(lauta, alku.end());
    ASSERT_NE(kentta, alku.end());
    EXPECT_LT(lauta, kentta);
    // The local variable named lauta does not hide the namespace here, because a name before ::
    // cannot refer to a variable.
    EXPECT_NE(kulku.Ruudut(), lauta::Ruudukko{}) << "fifteen reverse taps leave tiles";
}

} // namespace
