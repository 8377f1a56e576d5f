// SPDX-License-Identifier: MIT
// A long stream of random events played through the real windows: presses and releases of
// every mouse button on and around the board, keys on the board, the buttons and close boxes
// of every window, the settings bars and check box, typing into the name box, countdown ticks
// and message boxes. After every event the rules of play are checked. The stream comes from a seed,
// so a failure names the seed and the event, and the same run can be played again:
//
//   POMPPELI_RANDOM_PLAY_SEED=<seed> POMPPELI_RANDOM_PLAY_EVENTS=<count> ./test_random_play
//
// Every thousand or so events the program is ended by "Ulos" or the close box, and started
// again from the score file that it saved, or now and then without one.
#include "TestSupport.h"
#include "Viestit.h"

#include "core/Arpa.h"
#include "core/ScoreCodec.h"
#include "core/ScoreFile.h"
#include "platform/Application.h"
#include "platform/Colors.h"
#include "windows/frmScores.h"
#include "windows/Nimet.h"
#include "windows/Pictures.h"
#include "windows/PomppeliAsetus.h"
#include "windows/PomppeliHelp.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"
#include "windows/Versio.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kDefaultSeed = 20240917;
constexpr long kDefaultEvents = 50000;

const QString kUusiPelisarja = QStringLiteral("Uusi pelisarja");
const QString kKeskeytaSarja = QStringLiteral("Keskeytä sarja");
const QString kYksittainenPeli = QStringLiteral("Yksittäinen peli");
const QString kKeskeytaPeli = QStringLiteral("Keskeytä peli");
const QString kVersioLaatikko =
    QStringLiteral("Hehkuvainen HurjaPomppeli -peli ") + QString::fromUtf8(kVersio);

// The offscreen platform says, for every window that comes to the front, that it cannot raise
// it; thousands of those lines would bury the report of a failure.
QtMessageHandler previousMessageHandler = nullptr;

void DropRaiseNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    previousMessageHandler(type, context, text);
}

long NumberFromEnvironment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 0) : fallback;
}

// ---- What the program holds, taken whole before and after each event

struct Snapshot {
    lauta::Ruudukko board{};
    std::int32_t peli = 0, sarja = 0, sarjanTaso = 0, pisteet = 0, hiiri = 0, sija = 0;
    std::int32_t taso = 0, aikaJaljella = 0, aikaraja = 0, aikarajaPaalla = 0, bonus = 0;
    std::int32_t ennatys = 0;
    std::array<score::NameBuffer, score::kRows> names{};
    std::array<std::int32_t, score::kRows> scores{};
    bool newscoreShown = false;
    bool countdown = false;
    QString typedName;
    QRect cursorFrame;
    int cursorX = 0, cursorY = 0;
};

Snapshot Take() {
    const TfrmPomppeli& f = *frmPomppeli;
    Snapshot s;
    s.board = f.Kulku.Ruudut();
    s.peli = f.Kulku.PeliKaynnissa();
    s.sarja = f.Kulku.SarjaKaynnissa();
    s.sarjanTaso = f.Kulku.SarjanTaso();
    s.pisteet = f.Kulku.Pisteet();
    s.hiiri = f.Kulku.HiiriAlhaalla();
    s.sija = f.Kulku.Sija();
    s.taso = f.Kulku.Asetukset().Taso;
    s.aikaJaljella = f.Kulku.AikaJaljella();
    s.aikaraja = f.Kulku.Asetukset().Aikaraja;
    s.aikarajaPaalla = f.Kulku.Asetukset().AikarajaPaalla;
    s.bonus = f.Kulku.Asetukset().AikarajanBonus;
    s.ennatys = f.Kulku.EnnatysPisteet();
    for (int i = 0; i < score::kRows; ++i) {
        if (f.Kulku.ParhaatNimet()[i])
            s.names[i] = *f.Kulku.ParhaatNimet()[i];
        s.scores[i] = f.Kulku.ParhaatPisteet()[i];
    }
    s.newscoreShown = frmNewscore->isVisible();
    s.countdown = f.tmrAika->Enabled();
    s.typedName = frmNewscore->edNimi->text();
    s.cursorFrame = f.imLauta->Frame();
    s.cursorX = f.KohdistinX;
    s.cursorY = f.KohdistinY;
    return s;
}

// A tap is legal when no neighbour of the tile is empty.
bool Legal(const lauta::Ruudukko& board, int x, int y) {
    bool legal = true;
    lauta::NaapuritJarjestyksessa(x, y,
                                  [&](int nx, int ny) { legal = legal && board[nx][ny] > 0; });
    return legal;
}

// The board after a legal tap on (x, y), or nothing when the tap is not legal.
std::optional<lauta::Ruudukko> Tapped(const lauta::Ruudukko& board, int x, int y) {
    if (!Legal(board, x, y))
        return std::nullopt;
    lauta::Ruudukko after = board;
    lauta::NaapuritJarjestyksessa(x, y, [&](int nx, int ny) { --after[nx][ny]; });
    return after;
}

bool AnyTapGives(const lauta::Ruudukko& before, const lauta::Ruudukko& after) {
    for (int x = 0; x < lauta::Koko; ++x)
        for (int y = 0; y < lauta::Koko; ++y)
            if (Tapped(before, x, y) == after)
                return true;
    return false;
}

// The bytes that a typed name is stored as. The test types only these characters beyond
// ASCII that Windows-1252 holds (and some that it does not, which the box must not take), so
// a character outside the list means the name box holds something nobody typed.
std::optional<std::string> Windows1252(const QString& text) {
    static const std::vector<std::pair<char16_t, unsigned char>> kLetters = {
        {u'ä', 0xE4}, {u'ö', 0xF6}, {u'Å', 0xC5}, {u'é', 0xE9}, {u'€', 0x80}, {u'ß', 0xDF}};
    std::string bytes;
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            bytes += static_cast<char>(c.unicode());
            continue;
        }
        auto it = std::find_if(kLetters.begin(), kLetters.end(),
                               [&](const auto& letter) { return letter.first == c.unicode(); });
        if (it == kLetters.end())
            return std::nullopt;
        bytes += static_cast<char>(it->second);
    }
    return bytes;
}

// The table after OK in the name window: rows from the rank down move one row lower, and the
// rank's own buffer gets the name and a zero byte over its first bytes.
std::optional<Snapshot> TableAfterNameEntry(const Snapshot& before) {
    const auto bytes = Windows1252(before.typedName.left(score::kNameBytes - 1));
    if (!bytes)
        return std::nullopt;
    Snapshot expected = before;
    for (int i = score::kRows - 1; i > before.sija; --i) {
        expected.names[i] = before.names[i - 1];
        expected.scores[i] = before.scores[i - 1];
    }
    auto& name = expected.names[before.sija];
    std::copy(bytes->begin(), bytes->end(), name.begin());
    name[bytes->size()] = 0;
    expected.scores[before.sija] = before.ennatys;
    return expected;
}

// ---- Events

// What an event may do beyond the rules that hold after any event.
enum class Kind {
    Quiet,       // changes neither the board, the score nor the table
    BoardMouse,  // a press or release over the main window: at most one tap
    BoardKey,    // a key on the board: moves or shows its cursor, or taps its cell
    StartButton, // "Uusi pelisarja" / "Yksittäinen peli": may start or stop play
    Tick,        // one second of the countdown
    NameOk,      // OK in the name window: enters the name
    AnyKey,      // a key to whatever has the focus: may do what any button does
};

struct Event {
    Kind kind = Kind::Quiet;
    std::string what;
    std::function<void()> act;
    // A press or release on or beside the board: where, in pixels of the board picture.
    QPoint at{};
    bool press = false;
    Qt::MouseButton button = Qt::NoButton;
    Qt::Key key = Qt::Key_unknown; // a key on the board
};

// The mix of events changes every few hundred events: calm stretches play boards through,
// wild ones press anything anywhere, hurried ones let the clock run out.
enum class Phase { Calm, Wild, Hurry };

struct Mix {
    int plannedTap, boardMouse, tick, mainButton, windowButton, settings, name, versionBox,
        keyToFocus, boardKey;
};

constexpr Mix kMixes[] = {
    {500, 30, 80, 15, 30, 80, 80, 3, 4, 40},    // calm
    {150, 250, 250, 60, 50, 80, 80, 3, 20, 60}, // wild
    {60, 30, 600, 60, 50, 80, 80, 3, 20, 20},   // hurried
};

class RandomPlay : public ::testing::Test {
protected:
    void SetUp() override {
        seed_ = static_cast<std::uint32_t>(
            NumberFromEnvironment("POMPPELI_RANDOM_PLAY_SEED", kDefaultSeed));
        total_ = NumberFromEnvironment("POMPPELI_RANDOM_PLAY_EVENTS", kDefaultEvents);
        random_.seed(seed_);
        std::cout << "Random play: seed " << seed_ << ", " << total_ << " events" << std::endl;
        boxes_.onBox = [this](QMessageBox* box) { CheckBox(box->text()); };
        previousMessageHandler = qInstallMessageHandler(DropRaiseNotices);
    }

    void TearDown() override { qInstallMessageHandler(previousMessageHandler); }

    // ---- Sessions: a start of the program, events, and its end

    void StartProgram() {
        windows_.emplace();
        f = frmPomppeli;
        f->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        // The test keeps the time: the countdown's own ticks are muted and the test ticks by
        // calling naks, so that a seed plays the same run every time.
        f->tmrAika->OnTimer = [](TObject*) {};
        // "Asetukset" disables "Yksittäinen peli" however it is pressed (mouse or key), and
        // only its click handler knows that it ran.
        f->btnAsetus->OnClick = [this, click = f->btnAsetus->OnClick](TObject* sender) {
            settingsHoldCustom_ = true;
            click(sender);
        };
        // OK of the name window, by the mouse or by a key.
        frmNewscore->btnOk->OnClick = [this, click = frmNewscore->btnOk->OnClick](TObject* s) {
            nameOk_ = true;
            click(s);
        };
        settingsHoldCustom_ = false;
        leftCaptured_ = false;
        settingsWereShown_ = false;
        timedGame_ = false;
        plan_.clear();
        pending_.clear();
    }

    // Ends the program by "Ulos" or the close box, as the player would, and checks that the
    // event loop ends with 0 and that the next start loads what this one had.
    void EndProgram() {
        const Snapshot last = Take();
        const bool byCloseBox = Draw(2) == 0;
        QTimer::singleShot(0, [byCloseBox] {
            if (byCloseBox)
                frmPomppeli->close();
            else
                QTest::mouseClick(frmPomppeli->btnUlos, Qt::LeftButton);
        });
        EXPECT_EQ(TheApplication().exec(), 0) << "ended by " << (byCloseBox ? "close box" : "Ulos");
        EXPECT_EQ(boxes_.texts.size(), boxesSeen_) << "the save failed: " << Messages();
        for (const auto& name : f->Kulku.ParhaatNimet())
            EXPECT_EQ(name, nullptr) << "the name buffers are released";
        windows_.reset();

        // Now and then the score file is lost before the next start, which then begins from
        // the defaults and gives lower scores a place in the top ten again.
        const bool lost = Draw(3) == 0;
        if (lost) {
            EXPECT_TRUE(QFile::remove(scratch_.scoreFile()));
        }
        // Now and then the file is replaced by one whose top ten is low and holds ties, so that
        // series tie with rows above the tenth too.
        Snapshot expected = last;
        if (!lost && Draw(2) == 0) {
            expected.scores = {150, 120, 90, 90, 75, 60, 45, 45, 30, 15};
            score::ScoreTable table{last.names, expected.scores};
            const score::GameSettings settings{last.aikarajaPaalla, last.aikaraja, last.bonus,
                                               last.taso};
            ASSERT_TRUE(score::SaveFileAtomically(scratch_.scoreFile().toStdString(),
                                                  score::WriteScoreFile(table, settings)));
        }
        StartProgram();
        const Snapshot loaded = Take();
        if (lost) {
            for (int i = 0; i < score::kRows; ++i)
                EXPECT_EQ(loaded.scores[i], 800 - 85 * i) << "the default table";
            EXPECT_EQ(loaded.taso, 60);
            EXPECT_EQ(loaded.aikaraja, 60);
            EXPECT_EQ(loaded.bonus, 3);
            EXPECT_EQ(loaded.aikarajaPaalla, 0);
            return;
        }
        EXPECT_EQ(loaded.names, expected.names) << "the table comes back from the score file";
        EXPECT_EQ(loaded.scores, expected.scores);
        EXPECT_EQ(loaded.taso, last.taso);
        EXPECT_EQ(loaded.aikaraja, last.aikaraja);
        EXPECT_EQ(loaded.bonus, last.bonus);
        EXPECT_EQ(loaded.aikarajaPaalla, last.aikarajaPaalla);
    }

    // ---- Drawing the events

    int Draw(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance(int percent) { return Draw(100) < percent; }

    template <class T> T Pick(const std::vector<T>& choices) {
        return choices[static_cast<std::size_t>(Draw(static_cast<int>(choices.size())))];
    }

    Event NextEvent() {
        if (!pending_.empty()) {
            Event e = pending_.front();
            pending_.pop_front();
            return e;
        }
        if (--phaseLeft_ <= 0) {
            const int draw = Draw(10);
            phase_ = draw < 5 ? Phase::Calm : draw < 8 ? Phase::Wild : Phase::Hurry;
            phaseLeft_ = 50 + Draw(400);
        }
        const Mix& mix = kMixes[static_cast<int>(phase_)];
        // A player lets go of the mouse before using it anywhere else.
        const bool free = held_ == Qt::NoButton;
        const bool playing = f->Kulku.PeliKaynnissa() == 1;
        struct Choice {
            int weight;
            std::function<Event()> make;
        };
        const std::vector<Choice> choices = {
            {playing ? mix.plannedTap : mix.plannedTap / 20, [this] { return PlannedTap(); }},
            {mix.boardMouse, [this] { return BoardMouse(); }},
            {f->tmrAika->Enabled() ? mix.tick : 0,
             [] {
                 return Event{Kind::Tick, "tick", [] { frmPomppeli->naks(frmPomppeli->tmrAika); }};
             }},
            {free ? mix.mainButton : 0, [this] { return MainButton(); }},
            {free && AnySecondaryWindowOpen() ? mix.windowButton : 0,
             [this] { return SecondaryWindowButton(); }},
            {free && frmAsetus->isVisible() ? mix.settings : 0, [this] { return SettingsMouse(); }},
            {frmAsetus->isVisible() ? mix.settings / 2 : 0, [this] { return SettingsKey(); }},
            {frmNewscore->isVisible() ? mix.name : 0, [this] { return NameKeys(); }},
            {free ? mix.versionBox : 0, [this] { return VersionBox(); }},
            {mix.keyToFocus, [this] { return KeyToFocus(); }},
            {mix.boardKey, [this] { return BoardKey(); }},
        };
        int sum = 0;
        for (const Choice& c : choices)
            sum += c.weight;
        int at = Draw(sum);
        for (const Choice& c : choices) {
            if (at < c.weight)
                return c.make();
            at -= c.weight;
        }
        return BoardMouse();
    }

    QPoint OnWindow(QPoint boardPixel) const {
        return f->imLauta->geometry().topLeft() + boardPixel;
    }

    // A pixel of the board picture or up to 12 pixels beside it.
    QPoint AnyBoardPoint() {
        constexpr int kMargin = 12;
        return {Draw(lauta::LaudanKoko + 2 * kMargin) - kMargin,
                Draw(lauta::LaudanKoko + 2 * kMargin) - kMargin};
    }

    // `at` is a pixel of the board picture, which may lie beside it.
    static std::string Describe(const char* action, Qt::MouseButton button, QPoint at) {
        const char* name = button == Qt::LeftButton     ? "left"
                           : button == Qt::RightButton  ? "right"
                           : button == Qt::MiddleButton ? "middle"
                                                        : "back";
        return std::string(action) + " " + name + " at board pixel (" + std::to_string(at.x()) +
               ", " + std::to_string(at.y()) + ")";
    }

    Event Press(Qt::MouseButton button, QPoint at) {
        return {Kind::BoardMouse,
                Describe("press", button, at),
                [this, button, at] {
                    held_ |= button;
                    QTest::mousePress(f->windowHandle(), button, {}, OnWindow(at));
                },
                at,
                true,
                button};
    }

    Event Release(Qt::MouseButton button, QPoint at) {
        return {Kind::BoardMouse,
                Describe("release", button, at),
                [this, button, at] {
                    held_ &= ~Qt::MouseButtons(button);
                    QTest::mouseRelease(f->windowHandle(), button, {}, OnWindow(at));
                },
                at,
                false,
                button};
    }

    // An arrow, Space or Enter on the board, whether it has the focus or not.
    Event BoardKey() {
        static const std::vector<std::pair<const char*, Qt::Key>> kKeys = {
            {"Left", Qt::Key_Left},   {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up},
            {"Down", Qt::Key_Down},   {"Space", Qt::Key_Space}, {"Return", Qt::Key_Return},
            {"Enter", Qt::Key_Enter}, {"Space", Qt::Key_Space}};
        const auto [name, key] = Pick(kKeys);
        Event e{Kind::BoardKey, std::string("key ") + name + " on the board",
                [this, key = key] { QTest::keyClick(f->imLauta, key); }};
        e.key = key;
        return e;
    }

    // A press of a button that is up, or the release of one that is down, anywhere on or
    // near the board.
    Event BoardMouse() {
        static const std::vector<Qt::MouseButton> kButtons = {
            Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton};
        std::vector<Qt::MouseButton> up, down;
        for (Qt::MouseButton b : kButtons)
            (held_ & b ? down : up).push_back(b);
        if (!down.empty() && (up.empty() || Chance(65)))
            return Release(Pick(down), AnyBoardPoint());
        return Press(Pick(up), AnyBoardPoint());
    }

    // A left tap on the next cell that clears the board, when the board is still the one the
    // generator made and the tap is legal; otherwise on any legal cell.
    Event PlannedTap() {
        if (held_ != Qt::NoButton)
            return BoardMouse();
        std::pair<int, int> cell{Draw(lauta::Koko), Draw(lauta::Koko)};
        if (!plan_.empty() && Legal(f->Kulku.Ruudut(), plan_.back().first, plan_.back().second)) {
            cell = plan_.back();
        } else {
            plan_.clear();
            std::vector<std::pair<int, int>> legal;
            for (int x = 0; x < lauta::Koko; ++x)
                for (int y = 0; y < lauta::Koko; ++y)
                    if (Legal(f->Kulku.Ruudut(), x, y))
                        legal.emplace_back(x, y);
            if (!legal.empty())
                cell = Pick(legal);
        }
        const QPoint at(30 * cell.first + Draw(30), 30 * cell.second + Draw(30));
        pending_.push_back(Release(Qt::LeftButton, at));
        return Press(Qt::LeftButton, at);
    }

    static Event Click(const char* what, QWidget* widget, Kind kind = Kind::Quiet) {
        return {kind, std::string("click ") + what,
                [widget] { QTest::mouseClick(widget, Qt::LeftButton); }};
    }

    Event MainButton() {
        switch (Draw(5)) {
        case 0:
            return Click("Uusi pelisarja", f->btnUusiPeli, Kind::StartButton);
        case 1:
            return Click("Yksittäinen peli", f->btnCustomPeli, Kind::StartButton);
        case 2:
            return Click("Asetukset", f->btnAsetus);
        case 3:
            return Click("Parhaat pelisarjat", f->btnHighscore);
        default:
            return Click("Apua", f->btnHelp);
        }
    }

    static bool AnySecondaryWindowOpen() {
        return frmHighscore->isVisible() || frmNewscore->isVisible() || frmAsetus->isVisible() ||
               frmHelp->isVisible();
    }

    // OK or the close box of one of the secondary windows that are open.
    Event SecondaryWindowButton() {
        struct Window {
            TForm* form;
            TButton* ok;
            const char* name;
            Kind okKind;
        };
        std::vector<Window> open;
        for (const Window& w :
             {Window{frmHighscore, frmHighscore->btnOk, "list", Kind::Quiet},
              Window{frmNewscore, frmNewscore->btnOk, "name window", Kind::NameOk},
              Window{frmAsetus, frmAsetus->btnOk, "settings", Kind::Quiet},
              Window{frmHelp, frmHelp->btnOk, "help", Kind::Quiet}})
            if (w.form->isVisible())
                open.push_back(w);
        if (open.empty())
            return MainButton();
        const Window w = Pick(open);
        if (Chance(30)) {
            TForm* form = w.form;
            return {Kind::Quiet, std::string("close box of ") + w.name, [form] { form->close(); }};
        }
        return Click((std::string("OK of ") + w.name).c_str(), w.ok, w.okKind);
    }

    // A click on a bar (arrow, trough or thumb), a drag of its thumb, or a click on the box.
    Event SettingsMouse() {
        const std::vector<std::pair<const char*, TScrollBar*>> bars = {
            {"time bar", frmAsetus->scrlAika},
            {"level bar", frmAsetus->scrlTaso},
            {"bonus bar", frmAsetus->scrlLisaaika}};
        if (Chance(20))
            return Click("Aikaraja box", frmAsetus->cbAikaraja);
        const auto [name, bar] = Pick(bars);
        const int y = bar->height() / 2;
        const int x = Draw(bar->width());
        if (Chance(70)) {
            return {Kind::Quiet, std::string("click ") + name + " at " + std::to_string(x),
                    [bar, x, y] { QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, y)); }};
        }
        return {Kind::Quiet, std::string("drag ") + name + " thumb to " + std::to_string(x),
                [bar, x, y] {
                    const QPoint thumb = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
                    QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
                    QTest::mouseMove(bar, QPoint(x, y));
                    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(x, y));
                }};
    }

    Event SettingsKey() {
        const std::vector<std::pair<const char*, QWidget*>> controls = {
            {"time bar", frmAsetus->scrlAika},
            {"level bar", frmAsetus->scrlTaso},
            {"bonus bar", frmAsetus->scrlLisaaika},
            {"Aikaraja box", frmAsetus->cbAikaraja}};
        static const std::vector<std::pair<const char*, Qt::Key>> kKeys = {
            {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right},   {"Up", Qt::Key_Up},
            {"Down", Qt::Key_Down}, {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown},
            {"Home", Qt::Key_Home}, {"End", Qt::Key_End},       {"Space", Qt::Key_Space}};
        const auto [name, control] = Pick(controls);
        const auto [keyName, key] = Pick(kKeys);
        return {Kind::Quiet, std::string("key ") + keyName + " on " + name,
                [control, key] { QTest::keyClick(control, key); }};
    }

    // Letters, some of them beyond ASCII and some beyond Windows-1252, and the keys that edit
    // what was typed.
    Event NameKeys() {
        static const QList<uint> kLetters = QStringLiteral("abcXYZ 019%äöÅé€ß[]Ω漢😀").toUcs4();
        static const std::vector<std::pair<const char*, Qt::Key>> kEditKeys = {
            {"Backspace", Qt::Key_Backspace},
            {"Delete", Qt::Key_Delete},
            {"Home", Qt::Key_Home},
            {"End", Qt::Key_End},
            {"Left", Qt::Key_Left}};
        TEdit* box = frmNewscore->edNimi;
        if (Chance(25)) {
            const auto [name, key] = Pick(kEditKeys);
            return {Kind::Quiet, std::string("key ") + name + " in the name box",
                    [box, key] { QTest::keyClick(box, key); }};
        }
        if (Chance(8)) {
            // Tab from the name box to OK, and Space or Enter on it.
            const bool space = Chance(50);
            return {Kind::AnyKey,
                    std::string("Tab and ") + (space ? "Space" : "Return") + " in the name window",
                    [box, space] {
                        QTest::keyClick(box, Qt::Key_Tab);
                        QWidget* focus = frmNewscore->focusWidget();
                        QTest::keyClick(focus ? focus : box,
                                        space ? Qt::Key_Space : Qt::Key_Return);
                    }};
        }
        if (Chance(5))
            return {Kind::Quiet, "select all in the name box",
                    [box] { QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier); }};
        QList<uint> letters;
        for (int n = 1 + Draw(6); n > 0; --n)
            letters << kLetters.at(Draw(static_cast<int>(kLetters.size())));
        const QString text =
            QString::fromUcs4(reinterpret_cast<const char32_t*>(letters.data()), letters.size());
        return {Kind::Quiet, "type \"" + text.toStdString() + "\" in the name box", [box, letters] {
                    for (const uint c : letters)
                        QTest::sendKeyEvent(
                            QTest::Click, box, Qt::Key_unknown,
                            QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1),
                            Qt::NoModifier);
                }};
    }

    Event VersionBox() {
        return {Kind::Quiet, "click the icon",
                [this] { QTest::mouseClick(f->Image2, Qt::LeftButton, {}, QPoint(10, 10)); }};
    }

    // Tab, Space or Enter to the control that has the focus in one of the open windows. Only
    // "Ulos" is spared: the program ends at chosen points.
    Event KeyToFocus() {
        std::vector<QWidget*> open;
        for (QWidget* w :
             std::initializer_list<QWidget*>{f, frmHighscore, frmNewscore, frmAsetus, frmHelp})
            if (w->isVisible())
                open.push_back(w);
        QWidget* window = Pick(open);
        static const std::vector<std::pair<const char*, Qt::Key>> kKeys = {
            {"Tab", Qt::Key_Tab}, {"Space", Qt::Key_Space}, {"Return", Qt::Key_Return}};
        const auto [name, key] = Pick(kKeys);
        return {Kind::AnyKey,
                std::string("key ") + name + " to the focus of " +
                    window->windowTitle().toStdString(),
                [window, key] {
                    QWidget* focus = window->focusWidget();
                    if (!focus || focus == frmPomppeli->btnUlos || !focus->isVisible())
                        focus = window;
                    QTest::keyClick(focus, key);
                }};
    }

    // ---- The checks

    std::string Messages() const { return boxes_.texts.join(QStringLiteral(" | ")).toStdString(); }

    // Runs while a message box is open, before its OK is pressed.
    void CheckBox(const QString& text) {
        if (text == kOnnistuit || text == kEiSiirtoja || text == kAikaLoppui) {
            EXPECT_FALSE(f->tmrAika->Enabled()) << "the countdown stops before its message";
            EXPECT_EQ(f->Kulku.PeliKaynnissa(), text == kAikaLoppui ? 1 : 0)
                << "no board is in play while \"" << text.toStdString() << "\" is open";
        } else {
            EXPECT_TRUE(text.startsWith(kVersioLaatikko))
                << "unexpected message " << text.toStdString();
        }
    }

    void CheckTiles(const Snapshot& before, bool all) {
        const QImage& picture = f->imLauta->Picture();
        static const std::vector<QImage> kKivet = TilePictures();
        for (int x = 0; x < lauta::Koko; ++x)
            for (int y = 0; y < lauta::Koko; ++y) {
                if (!all && before.board[x][y] == f->Kulku.Ruudut()[x][y])
                    continue;
                const QImage& tile = kKivet.at(f->Kulku.Ruudut()[x][y]);
                bool same = true;
                for (int py = 0; py < lauta::RuudunKoko && same; ++py)
                    for (int px = 0; px < lauta::RuudunKoko && same; ++px)
                        same = picture.pixel(30 * x + px, 30 * y + py) == tile.pixel(px, py);
                EXPECT_TRUE(same) << "tile (" << x << ", " << y << ") does not show "
                                  << f->Kulku.Ruudut()[x][y];
            }
    }

    void CheckBoardAndFlags() {
        for (const auto& column : f->Kulku.Ruudut())
            for (std::int32_t v : column)
                ASSERT_TRUE(v >= 0 && v <= lauta::Taysi) << "tile value " << v;
        for (std::int32_t flag : {f->Kulku.PeliKaynnissa(), f->Kulku.SarjaKaynnissa(),
                                  f->Kulku.HiiriAlhaalla(), f->Kulku.Asetukset().AikarajaPaalla})
            EXPECT_TRUE(flag == 0 || flag == 1) << "flag " << flag;
        EXPECT_FALSE(f->Kulku.PeliKaynnissa() == 0 && f->Kulku.SarjaKaynnissa() == 1)
            << "between two boards only while \"Onnistuit.\" is open";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a box was left open";
        EXPECT_TRUE(f->isVisible());
    }

    // The buttons and the countdown as the state table has them.
    void CheckStateTable() {
        const bool series = f->Kulku.SarjaKaynnissa() == 1;
        const bool single = f->Kulku.PeliKaynnissa() == 1 && !series;
        EXPECT_EQ(f->btnUusiPeli->text(), series ? kKeskeytaSarja : kUusiPelisarja);
        EXPECT_EQ(f->btnUusiPeli->isEnabled(), !single);
        EXPECT_EQ(f->btnCustomPeli->text(), single ? kKeskeytaPeli : kYksittainenPeli);
        EXPECT_EQ(f->btnCustomPeli->isEnabled(), single || (!series && !settingsHoldCustom_))
            << (settingsHoldCustom_ ? "held disabled by the settings window" : "");
        EXPECT_EQ(f->btnAsetus->isEnabled(), !single);
        EXPECT_EQ(f->tmrAika->Enabled(), single && timedGame_);
        for (TButton* always : {f->btnHighscore, f->btnHelp, f->btnUlos})
            EXPECT_TRUE(always->isEnabled());
        if (series) {
            EXPECT_TRUE(f->Kulku.SarjanTaso() >= 15 && f->Kulku.SarjanTaso() % 15 == 0)
                << f->Kulku.SarjanTaso();
        }
    }

    void CheckLabels() {
        EXPECT_GE(f->Kulku.Pisteet(), 0);
        // A game shows its own score from its start.
        if (f->Kulku.Pisteet() != 0 || f->Kulku.PeliKaynnissa() != 0 ||
            f->Kulku.SarjaKaynnissa() != 0) {
            EXPECT_EQ(f->lblScore->Caption(), QString::number(f->Kulku.Pisteet()));
        }
        if (f->tmrAika->Enabled()) {
            EXPECT_GE(f->Kulku.AikaJaljella(), 0);
            EXPECT_EQ(f->lblAika->Caption(), QString::number(f->Kulku.AikaJaljella()));
        }
        if (f->Kulku.SarjaKaynnissa() != 0) {
            EXPECT_EQ(f->lblAika->Caption(), QStringLiteral("0")) << "a series has no countdown";
        }
        // Grey while the countdown is off or a series runs; black once the box has turned it
        // on, or the designed window-text colour when it was on from the start.
        for (const TLabel* label : {f->lblOtsake2, f->lblAika}) {
            const QColor colour = label->FontColor();
            if (f->Kulku.Asetukset().AikarajaPaalla == 0 || f->Kulku.SarjaKaynnissa() != 0) {
                EXPECT_EQ(colour, ColorFromValue(clGray));
            } else {
                EXPECT_TRUE(colour == ColorFromValue(clBlack) || colour == WindowTextColor())
                    << colour.name().toStdString();
            }
        }
    }

    // Nothing but the settings window writes the four settings, so while it is open they are
    // what its controls show.
    void CheckSettingsWindow() {
        if (!frmAsetus->isVisible())
            return;
        const TfrmAsetus& a = *frmAsetus;
        EXPECT_EQ(f->Kulku.Asetukset().Taso, a.scrlTaso->Position());
        EXPECT_EQ(f->Kulku.Asetukset().Aikaraja, a.scrlAika->Position());
        EXPECT_EQ(f->Kulku.Asetukset().AikarajanBonus, a.scrlLisaaika->Position());
        EXPECT_EQ(f->Kulku.Asetukset().AikarajaPaalla, a.cbAikaraja->Checked() ? 1 : 0);
        EXPECT_EQ(a.lblTaso->Caption(), QString::number(f->Kulku.Asetukset().Taso));
        EXPECT_EQ(a.lblAika->Caption(), QString::number(f->Kulku.Asetukset().Aikaraja));
        EXPECT_EQ(a.lblLisaaika->Caption(), QString::number(f->Kulku.Asetukset().AikarajanBonus));
    }

    void CheckTopTen() {
        for (int i = 0; i < score::kRows; ++i) {
            ASSERT_NE(f->Kulku.ParhaatNimet()[i], nullptr);
            const auto& name = *f->Kulku.ParhaatNimet()[i];
            EXPECT_NE(std::find(name.begin(), name.end(), 0), name.end()) << "row " << i;
            if (i > 0) {
                EXPECT_GE(f->Kulku.ParhaatPisteet()[i - 1], f->Kulku.ParhaatPisteet()[i])
                    << "row " << i;
            }
        }
        if (!frmNewscore->isVisible())
            return;
        const int rank = f->Kulku.Sija();
        ASSERT_TRUE(rank >= 0 && rank < score::kRows) << rank;
        EXPECT_EQ(frmNewscore->lblScore->Caption(),
                  "Tulos: " + QString::number(f->Kulku.EnnatysPisteet()));
        EXPECT_EQ(frmNewscore->lblSija->Caption(), "Sija: " + QString::number(rank + 1));
        EXPECT_GE(f->Kulku.EnnatysPisteet(), f->Kulku.ParhaatPisteet()[rank])
            << "the score belongs at its rank";
        if (rank > 0) {
            EXPECT_LT(f->Kulku.EnnatysPisteet(), f->Kulku.ParhaatPisteet()[rank - 1]);
        }
        EXPECT_LE(frmNewscore->edNimi->text().size(), score::kNameBytes - 1);
        EXPECT_TRUE(Windows1252(frmNewscore->edNimi->text()))
            << "the name box took a character that the score file cannot keep: "
            << frmNewscore->edNimi->text().toStdString();
    }

    // The rules that hold after any event.
    void CheckInvariants() {
        CheckBoardAndFlags();
        CheckStateTable();
        CheckLabels();
        CheckSettingsWindow();
        CheckTopTen();
    }

    // What this event may have changed, from the state before it.
    void CheckStep(const Event& e, const Snapshot& before, const QStringList& shown) {
        const Snapshot after = Take();
        const bool started = after.peli == 1 && before.peli == 0 && !Plays(e);
        const bool nextBoard = after.sarja == 1 && after.sarjanTaso != before.sarjanTaso;
        if (!nameOk_) {
            EXPECT_EQ(after.names, before.names) << "only OK in the name window enters a name";
            EXPECT_EQ(after.scores, before.scores);
        }
        // The same checks whether OK came by the mouse or by a key.
        if (nameOk_ && before.newscoreShown) {
            const auto expected = TableAfterNameEntry(before);
            ASSERT_TRUE(expected) << "the name box holds what nobody typed";
            EXPECT_EQ(after.names, expected->names);
            EXPECT_EQ(after.scores, expected->scores);
            EXPECT_FALSE(frmNewscore->isVisible());
            EXPECT_TRUE(frmHighscore->isVisible());
            if (after.peli == 0 && after.sarja == 0) {
                EXPECT_EQ(after.pisteet, 0);
            } else {
                EXPECT_EQ(after.pisteet, before.pisteet) << "a running game keeps its score";
            }
        }
        if (e.kind == Kind::Tick) {
            if (before.aikaJaljella > 0) {
                EXPECT_EQ(after.aikaJaljella, before.aikaJaljella - 1);
                EXPECT_TRUE(shown.isEmpty());
            } else {
                EXPECT_EQ(shown, QStringList{kAikaLoppui});
                EXPECT_EQ(after.peli, 0);
            }
        }
        if (e.kind == Kind::BoardMouse) {
            CheckMouse(e, before, after, shown);
        } else if (e.kind == Kind::BoardKey) {
            CheckKey(e, before, after, shown);
        } else if (e.kind == Kind::Quiet || e.kind == Kind::Tick) {
            EXPECT_EQ(after.board, before.board) << "only a tap or a start changes the board";
        }
        const bool seriesEnded = before.sarja == 1 && after.sarja == 0;
        if (seriesEnded && after.pisteet >= after.scores[score::kRows - 1]) {
            EXPECT_TRUE(frmNewscore->isVisible()) << "a series of " << after.pisteet << " enters";
            EXPECT_EQ(after.ennatys, after.pisteet);
        } else if (seriesEnded) {
            EXPECT_EQ(frmNewscore->isVisible(), before.newscoreShown) << "too few to enter";
        }
        if (after.board != before.board || started || nextBoard)
            CheckTiles(before, started || nextBoard);
    }

    static bool Plays(const Event& e) {
        return e.kind == Kind::BoardMouse || e.kind == Kind::BoardKey;
    }

    // The mouse's events go to the control under the pointer at the first press, and to that
    // control until every button is up again. The board reports those that reach it when they
    // lie on the picture or while a left press on it holds the mouse. A press reported taps
    // when a board is in play, the latch is clear, it lies on the picture and its cell is
    // legal; nothing else changes anything. A release reported clears the latch; a box that
    // opens while a button is held takes the mouse, and the board reports the release then.
    void CheckMouse(const Event& e, const Snapshot& before, const Snapshot& after,
                    const QStringList& shown) {
        const bool inside = QRect(0, 0, lauta::LaudanKoko, lauta::LaudanKoko).contains(e.at);
        if (heldBefore_ == Qt::NoButton)
            boardHoldsTheMouse_ = inside;
        const bool reported = boardHoldsTheMouse_ && (inside || leftCaptured_);
        if (e.button == Qt::LeftButton)
            leftCaptured_ = e.press && reported;
        if (!shown.isEmpty())
            leftCaptured_ = false; // the box ended the capture
        if (uncertain_) {
            // Where the toolkit sends the events of buttons held across a box is its own
            // business: until they are all up, a press takes at most one legal tap.
            CheckAtMostOneTap(before, after, shown);
            return;
        }
        if (!e.press) {
            EXPECT_EQ(after.hiiri, reported ? 0 : before.hiiri) << "the latch after a release";
            EXPECT_EQ(after.pisteet, before.pisteet);
            EXPECT_EQ(after.board, before.board);
            EXPECT_TRUE(shown.isEmpty());
            return;
        }
        if (reported) {
            EXPECT_TRUE(after.cursorFrame.isEmpty()) << "a press hides the keyboard's cursor";
        }
        const int x = e.at.x() / lauta::RuudunKoko;
        const int y = e.at.y() / lauta::RuudunKoko;
        const bool taps = reported && inside && before.peli == 1 && before.hiiri == 0 &&
                          Legal(before.board, x, y);
        CheckTap(taps, x, y, before, after, shown);
        if (taps) {
            EXPECT_EQ(after.hiiri, shown.isEmpty() ? 1 : 0)
                << "the latch stays set until a release; a box reports the release";
        }
    }

    void CheckAtMostOneTap(const Snapshot& before, const Snapshot& after,
                           const QStringList& shown) {
        if (after.pisteet == before.pisteet) {
            EXPECT_EQ(after.board, before.board);
            EXPECT_TRUE(shown.isEmpty());
            return;
        }
        EXPECT_EQ(after.pisteet, before.pisteet + 1);
        EXPECT_EQ(before.peli, 1) << "a tap outside play";
        EXPECT_EQ(before.hiiri, 0) << "a tap while the latch was set";
        if (after.sarjanTaso == before.sarjanTaso) {
            EXPECT_TRUE(AnyTapGives(before.board, after.board)) << "the board changed by no tap";
        }
    }

    // The first key shows the cursor where it is; then arrows move it, to the edges and no
    // further, and Space or Enter taps its cell as a press on its centre and a release would.
    void CheckKey(const Event& e, const Snapshot& before, const Snapshot& after,
                  const QStringList& shown) {
        if (!shown.isEmpty())
            leftCaptured_ = false;
        if (uncertain_) {
            CheckAtMostOneTap(before, after, shown);
            return;
        }
        const QRect cell(30 * before.cursorX, 30 * before.cursorY, 30, 30);
        if (before.cursorFrame.isEmpty()) {
            EXPECT_EQ(after.cursorFrame, cell) << "the first key shows the cursor";
            EXPECT_EQ(after.board, before.board);
            EXPECT_EQ(after.hiiri, before.hiiri);
            return;
        }
        const int dx = e.key == Qt::Key_Left ? -1 : e.key == Qt::Key_Right ? 1 : 0;
        const int dy = e.key == Qt::Key_Up ? -1 : e.key == Qt::Key_Down ? 1 : 0;
        if (dx != 0 || dy != 0) {
            const int x = std::clamp(before.cursorX + dx, 0, lauta::Koko - 1);
            const int y = std::clamp(before.cursorY + dy, 0, lauta::Koko - 1);
            EXPECT_EQ(after.cursorFrame, QRect(30 * x, 30 * y, 30, 30));
            EXPECT_EQ(after.board, before.board);
            EXPECT_EQ(after.hiiri, before.hiiri);
            return;
        }
        const bool taps = before.peli == 1 && before.hiiri == 0 &&
                          Legal(before.board, before.cursorX, before.cursorY);
        CheckTap(taps, before.cursorX, before.cursorY, before, after, shown);
        EXPECT_EQ(after.hiiri, 0) << "the key's release follows its press";
    }

    // A press that should tap takes exactly that tap: one point more, the bonus, the board as
    // the tap leaves it; or, when it cleared a series board, the next board. Any other press
    // changes nothing.
    void CheckTap(bool taps, int x, int y, const Snapshot& before, const Snapshot& after,
                  const QStringList& shown) {
        if (!taps) {
            EXPECT_EQ(after.pisteet, before.pisteet) << "a press that should not tap tapped";
            EXPECT_EQ(after.board, before.board);
            EXPECT_TRUE(shown.isEmpty());
            return;
        }
        EXPECT_EQ(after.pisteet, before.pisteet + 1) << "a press that should tap did not";
        if (before.countdown) {
            EXPECT_EQ(after.aikaJaljella, before.aikaJaljella + before.bonus) << "the bonus";
        }
        if (after.sarjanTaso != before.sarjanTaso) {
            EXPECT_EQ(after.sarjanTaso, before.sarjanTaso + 15);
            EXPECT_EQ(shown, QStringList{kOnnistuit});
            return;
        }
        EXPECT_EQ(std::optional(after.board), Tapped(before.board, x, y))
            << "not the tap on (" << x << ", " << y << ")";
        if (after.peli == 0) {
            EXPECT_EQ(shown.size(), 1) << "a game ends with a message";
        }
    }

    // Keeps the test's own picture of things that the fields do not tell: whether the settings
    // window holds "Yksittäinen peli" disabled, whether the running game counts down, and the
    // taps that clear the board.
    void Follow(const Event& e, const Snapshot& before, std::uint32_t boardSeed) {
        const Snapshot after = Take();
        if (!frmAsetus->isVisible() || (before.sarja == 1 && after.sarja == 0))
            settingsHoldCustom_ = false;
        if (after.peli == 1 && before.peli == 0 && after.sarja == 0)
            timedGame_ = before.aikarajaPaalla != 0;
        const bool newBoard = (after.peli == 1 && before.peli == 0 && !Plays(e)) ||
                              (after.sarja == 1 && after.sarjanTaso != before.sarjanTaso);
        if (newBoard) {
            plan_ = GeneratorChoices(boardSeed, after.sarja == 1 ? after.sarjanTaso : before.taso);
            // A series stopped just as a board is cleared scores a sum of whole boards (15,
            // 45, 90, ...), so such series tie with each other in the top ten.
            if (after.sarja == 1 && before.sarja == 1 && after.sarjanTaso >= 45 && Chance(35))
                pending_.push_back(Click("Keskeytä sarja", f->btnUusiPeli, Kind::StartButton));
        } else if (after.sarja == 1 && after.pisteet == before.pisteet + 1 && pending_.empty() &&
                   TiesAboveTheTenthRow(after) && Chance(50)) {
            // Stopped at a score that rows above the tenth hold already, the series must rank
            // above them all.
            pending_.push_back(Click("Keskeytä sarja", f->btnUusiPeli, Kind::StartButton));
        }
        if (!newBoard && after.pisteet == before.pisteet + 1 && !plan_.empty()) {
            const auto expected = Tapped(before.board, plan_.back().first, plan_.back().second);
            if (expected == after.board)
                plan_.pop_back();
            else
                plan_.clear();
        }
    }

    static bool TiesAboveTheTenthRow(const Snapshot& s) {
        return std::find(s.scores.begin(), s.scores.end() - 1, s.pisteet) != s.scores.end() - 1;
    }

    void PlayOne(long number) {
        const Event e = NextEvent();
        SCOPED_TRACE(testing::Message()
                     << "seed " << seed_ << ", event " << number << ": " << e.what);
        history_.push_back(std::to_string(number) + ": " + e.what);
        if (history_.size() > 12)
            history_.pop_front();
        // Every board that this event may make comes from a seed the test knows.
        const std::uint32_t boardSeed = static_cast<std::uint32_t>(random_());
        AsetaSiemen(boardSeed);
        const Snapshot before = Take();
        boxesSeen_ = boxes_.texts.size();
        nameOk_ = false;
        heldBefore_ = held_;
        e.act();
        ProcessEvents();
        const QStringList shown = boxes_.texts.mid(boxesSeen_);
        boxesSeen_ = boxes_.texts.size();
        if (!shown.isEmpty() && (held_ != Qt::NoButton || heldBefore_ != Qt::NoButton))
            uncertainFrom_ = true;
        Follow(e, before, boardSeed);
        CheckInvariants();
        CheckStep(e, before, shown);
        Count(e, before, shown);
        // A box opened with a button held: the model is certain again once every button is up.
        if (uncertainFrom_)
            uncertain_ = true;
        uncertainFrom_ = false;
        if (held_ == Qt::NoButton)
            uncertain_ = false;
    }

    // What the run reached, printed at the end so that a change that starves a part of the
    // program of events shows.
    void Count(const Event& e, const Snapshot& before, const QStringList& shown) {
        const bool started = f->Kulku.PeliKaynnissa() == 1 && before.peli == 0;
        reached_["accepted taps"] +=
            f->Kulku.Pisteet() == before.pisteet + 1 && e.kind == Kind::BoardMouse;
        reached_["taps by keys"] +=
            f->Kulku.Pisteet() == before.pisteet + 1 && e.kind == Kind::BoardKey;
        reached_["first press after a message"] +=
            e.kind == Kind::BoardMouse && f->Kulku.Pisteet() == before.pisteet + 1 && afterMessage_;
        if (Plays(e) && e.press)
            afterMessage_ = false;
        if (!shown.isEmpty() && Plays(e))
            afterMessage_ = true;
        reached_["series boards"] +=
            f->Kulku.SarjaKaynnissa() == 1 && f->Kulku.SarjanTaso() != before.sarjanTaso;
        reached_["single games"] += started && f->Kulku.SarjaKaynnissa() == 0;
        reached_["timed games"] +=
            started && f->Kulku.SarjaKaynnissa() == 0 && f->tmrAika->Enabled();
        reached_["name windows"] += frmNewscore->isVisible() && !before.newscoreShown;
        reached_["names entered"] += nameOk_ && before.newscoreShown;
        reached_["names entered by keys"] +=
            nameOk_ && before.newscoreShown && e.kind == Kind::AnyKey;
        const bool tie = before.sarja == 1 && f->Kulku.SarjaKaynnissa() == 0 &&
                         frmNewscore->isVisible() &&
                         f->Kulku.ParhaatPisteet()[f->Kulku.Sija()] == f->Kulku.EnnatysPisteet();
        reached_["ties ranked"] += tie;
        reached_["ties ranked above the tenth row"] += tie && f->Kulku.Sija() < score::kRows - 1;
        reached_["settings shown"] += frmAsetus->isVisible() && !settingsWereShown_;
        settingsWereShown_ = frmAsetus->isVisible();
        for (const QString& text : shown)
            ++reached_["message " + text.left(14).toStdString()];
    }

    void ReleaseHeldButtons() {
        for (Qt::MouseButton b :
             {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton})
            if (held_ & b)
                QTest::mouseRelease(f->windowHandle(), b, {}, OnWindow({-8, -8}));
        held_ = Qt::NoButton;
        leftCaptured_ = false;
        ProcessEvents();
    }

    std::uint32_t seed_ = kDefaultSeed;
    long total_ = kDefaultEvents;
    std::mt19937 random_;
    ScratchDirectory scratch_;
    MessageBoxCloser boxes_;
    std::optional<WindowSet> windows_;
    TfrmPomppeli* f = nullptr;

    Phase phase_ = Phase::Calm;
    int phaseLeft_ = 0;
    Qt::MouseButtons held_ = Qt::NoButton;
    bool leftCaptured_ = false;       // a left press on the board holds the mouse
    bool boardHoldsTheMouse_ = false; // the first of the buttons held was pressed on the board
    Qt::MouseButtons heldBefore_ = Qt::NoButton;
    bool uncertain_ = false;     // buttons held across a box are not up yet
    bool uncertainFrom_ = false; // this event opened a box with a button held
    bool nameOk_ = false;        // OK of the name window ran in this event
    bool afterMessage_ = false;  // a tap's message box has opened since the last press
    std::deque<Event> pending_;
    std::vector<std::pair<int, int>> plan_; // the generator's choices; the last is tapped first
    bool settingsHoldCustom_ = false;
    bool timedGame_ = false;
    qsizetype boxesSeen_ = 0;
    std::deque<std::string> history_;

    bool settingsWereShown_ = false;
    std::map<std::string, long> reached_;
};

} // namespace

TEST_F(RandomPlay, EveryRuleHoldsAfterEveryEvent) {
    ASSERT_GE(total_, 1);
    StartProgram();
    long nextEnd = 1000 + Draw(2500);
    for (long number = 1; number <= total_; ++number) {
        PlayOne(number);
        if (HasFailure()) {
            std::string recent;
            for (const auto& line : history_)
                recent += "\n  " + line;
            FAIL() << "Replay with POMPPELI_RANDOM_PLAY_SEED=" << seed_
                   << " POMPPELI_RANDOM_PLAY_EVENTS=" << number << "; the last events:" << recent;
        }
        if (number == nextEnd && number < total_) {
            SCOPED_TRACE(testing::Message() << "seed " << seed_ << ", end after event " << number);
            ReleaseHeldButtons();
            EndProgram();
            ASSERT_FALSE(HasFailure());
            nextEnd += 1000 + Draw(2500);
        }
    }
    ReleaseHeldButtons();
    EndProgram();
    std::cout << "Reached:";
    for (const auto& [what, count] : reached_)
        std::cout << " " << what << " " << count << ";";
    std::cout << std::endl;
    windows_.reset();
    // What a run reaches is asked of full runs only: a replay of a failure, cut at its event,
    // need not have reached everything.
    if (total_ < kDefaultEvents)
        return;
    EXPECT_GT(reached_["accepted taps"], total_ / 20) << "the run hardly played";
    EXPECT_GT(reached_["names entered"], 0) << "the run never reached the top ten";
    EXPECT_GT(reached_["names entered by keys"], 0);
    EXPECT_GT(reached_["taps by keys"], 0);
    EXPECT_GT(reached_["first press after a message"], 0);
    EXPECT_GT(reached_["ties ranked above the tenth row"], 0);
}
