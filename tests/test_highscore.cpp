// SPDX-License-Identifier: MIT
// The top ten: ranking a finished series, the name entry window and the list window.
#include "FileBytes.h"
#include "TestAccess.h"
#include "TestSupport.h"

#include "core/Cp1252.h"
#include "core/Ennatys.h"
#include "core/ScoreFile.h"
#include "platform/Colors.h"
#include "windows/frmScores.h"
#include "windows/Nimet.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"
#include "windows/Tyyli.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <QAccessible>
#include <QMenu>
#include <QPaintEngine>
#include <QTest>
#include <string>
#include <vector>

namespace {

using score::NameBuffer;
using Scores = std::array<std::int32_t, score::kRows>;

// Row indices run from 0 to 9, so -1 can stand in a list of source rows or for a rank without
// being taken for a real row.
constexpr int kNewRow = -1; // in an expected table: the row that OK inserts

// A name buffer holding `name`, a zero byte and `filler` in every byte behind it.
NameBuffer Buffer(const std::string& name, unsigned char filler) {
    // The filler goes in first, so that the name and its zero byte overwrite only the front. The
    // zero lands at index name.size(), so a name may have at most 19 bytes in the 20-byte buffer.
    NameBuffer buffer;
    buffer.fill(filler);
    std::copy(name.begin(), name.end(), buffer.begin());
    buffer[name.size()] = 0;
    return buffer;
}

// The name bytes of a buffer, up to its zero byte.
std::string NameBytes(const NameBuffer& buffer) {
    // The string constructor reads up to the first zero byte, so the buffer must hold one. The
    // buffer without a zero byte in the last test is read through score::NameText instead.
    return std::string(reinterpret_cast<const char*>(buffer.data()));
}

// Sends each character as a key press and release carrying that text, the way a keyboard
// layout delivers letters that have no key code of their own.
// One key per character, a character beyond 16 bits (a smiley) included.
void Type(QWidget* widget, const QString& text) {
    // toUcs4 joins the two 16-bit halves of a character such as U+1F600 into one value. Looping
    // over the QString itself would send the halves as two separate keys.
    for (const char32_t character : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&character, 1),
                            Qt::NoModifier);
}

// Gives 800, 715, 630 and so on down to 800 - 85 * 9 = 35 in the tenth row, which is why the
// ranking cases try 34 and 35 as the edge of this table.
Scores DefaultScores() {
    Scores scores{};
    for (int i = 0; i < score::kRows; ++i)
        scores[i] = 800 - 85 * i;
    return scores;
}

// Runs each test against a full set of windows and a score file in a scratch folder. A typical
// test fills the table in memory and in the file with SetTable, ends a series with a chosen score
// through EndSeries, which opens the name window if the score enters, and then presses OK, which
// inserts the row and opens the list. The windows are reached through their global pointers, so
// state carries over between the cases of one test, and the loops refill the table and close the
// list themselves.
class TopTen : public testing::Test {
protected:
    // The body runs after the members are built, so windows_ has already made the main window that
    // is shown here.
    TopTen() { main().show(); }

    // The global pointer is read at each call, so this stays right after a test destroys windows_
    // and builds it again. A reference kept from before would point at the destroyed window.
    static TfrmPomppeli& main() { return *frmPomppeli; }

    // Gives every row a name of its own ("R0" ... "R9") with its own bytes behind the zero
    // byte, so that every byte a row carries can be followed. The score file holds the same
    // table, as if the game had loaded it: a save merges the new rows into the file's.
    void SetTable(const Scores& scores) {
        // Row 3, for example, becomes "R3", a zero byte and then 0xA3 to the end of its buffer. A
        // row copied only up to its zero byte would show up by the wrong filler.
        for (int i = 0; i < score::kRows; ++i) {
            *main().Kulku.ParhaatNimet()[i] = Buffer("R" + std::to_string(i), 0xA0 + i);
            pelikulku::TestAccess::ParhaatPisteet(main().Kulku)[i] = scores[i];
        }
        // Comes after the loop, because the file must receive the finished table.
        StoreTable();
    }

    // Writes the main window's table into the score file, as if the game had loaded it from
    // there: the list shows the file's table.
    void StoreTable() {
        // A failed ASSERT in a helper leaves only the helper, and the test that called it runs on.
        // The same holds for EndSeries, so tests check the name window before they use it.
        ASSERT_TRUE(QDir().mkpath(directory_.dataFolder()));
        // The current settings are written along with the table, since both share one file.
        ASSERT_TRUE(score::SaveFileAtomically(
            directory_.scoreFile().toStdString(),
            score::WriteScoreFile(main().Kulku.Taulukko(), main().Kulku.Asetukset())));
    }

    // A series ends the way the main window ends one that is interrupted.
    void EndSeries(std::int32_t taps) {
        // The same button starts a series and stops it. The score is set between the two clicks:
        // starting a game puts it back to 0, so a value set earlier would be lost, and the second
        // click ranks what it finds there.
        QTest::mouseClick(main().btnUusiPeli, Qt::LeftButton);
        ASSERT_EQ(main().Kulku.SarjaKaynnissa(), 1);
        pelikulku::TestAccess::Pisteet(main().Kulku) = taps;
        QTest::mouseClick(main().btnUusiPeli, Qt::LeftButton);
        ASSERT_EQ(main().Kulku.SarjaKaynnissa(), 0);
    }

    // OK inserts the waiting result at its rank, hides the name window and shows the list. Nothing
    // here runs the event loop, so a repaint that OK asks for may still be pending afterwards.
    void PressOk() { QTest::mouseClick(frmNewscore->btnOk, Qt::LeftButton); }

    // Copies the bytes and not the pointers. The table keeps its buffers and changes what is in
    // them, so copied pointers would show the new contents and a comparison with "before" would
    // prove nothing.
    std::vector<NameBuffer> Names() const {
        std::vector<NameBuffer> names;
        for (const auto& name : main().Kulku.ParhaatNimet())
            names.push_back(*name);
        return names;
    }

    // Members are built in this order and destroyed in reverse, so the folder exists before the
    // windows start and is still there while they are torn down. Keep it first.
    ScratchDirectory directory_;
    MessageBoxCloser boxes_;
    // Optional, so that a test can destroy the windows and build them again within one run, as a
    // restart of the program does.
    std::optional<WindowSet> windows_{std::in_place};
};

// ---- Ranking and the table after OK

struct RankCase {
    const char* what;
    Scores table;
    std::int32_t taps;
    int rank; // kNewRow: the score does not enter
    // Where each row of the table after OK comes from: a row of the old table or kNewRow.
    std::array<int, score::kRows> rowsAfter;
};

// Ten different scores, so each score has one clear place: 55 is below the 60 in row 4 and above
// the 50 in row 5, which makes its rank 5.
const Scores kSteps = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
// Rows 3 to 5 share the score 50, to show on which side of equal rows a new one goes in.
const Scores kTies = {100, 90, 80, 50, 50, 50, 40, 30, 20, 10};
const std::array<int, score::kRows> kUnchanged = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// Each entry names the old row that ends up there. With a new first row, row 1 holds old row 0,
// row 9 holds old row 8, and old row 9 is gone.
const std::array<int, score::kRows> kNewBest = {kNewRow, 0, 1, 2, 3, 4, 5, 6, 7, 8};
// A new tenth row replaces the old one and moves nothing else.
const std::array<int, score::kRows> kNewTenth = {0, 1, 2, 3, 4, 5, 6, 7, 8, kNewRow};

// A score enters if it is at least the tenth, and it goes above the rows it equals: 50 against
// three rows of 50 takes rank 3, the first of them, and 10 against a tenth of 10 pushes that row
// out.
const RankCase kRankCases[] = {
    {"below the tenth", kSteps, 9, kNewRow, kUnchanged},
    {"equal to the tenth", kSteps, 10, 9, kNewTenth},
    {"equal to the best", kSteps, 100, 0, kNewBest},
    {"above the best", kSteps, 101, 0, kNewBest},
    {"between rows 4 and 5", kSteps, 55, 5, {0, 1, 2, 3, 4, kNewRow, 5, 6, 7, 8}},
    {"equal to rows 3 to 5", kTies, 50, 3, {0, 1, 2, kNewRow, 3, 4, 5, 6, 7, 8}},
    {"default table, 34", DefaultScores(), 34, kNewRow, kUnchanged},
    {"default table, 35", DefaultScores(), 35, 9, kNewTenth},
    {"default table, 800", DefaultScores(), 800, 0, kNewBest},
    {"default table, 5000", DefaultScores(), 5000, 0, kNewBest},
    {"default table, 700", DefaultScores(), 700, 2, {0, 1, kNewRow, 2, 3, 4, 5, 6, 7, 8}},
};

TEST_F(TopTen, RanksTheScoreAndOkInsertsTheRowByCopyingWholeBuffers) {
    for (const RankCase& c : kRankCases) {
        SCOPED_TRACE(c.what);
        SetTable(c.table);
        // Taken after SetTable and before the series, as the source against which the moved rows
        // are compared.
        const std::vector<NameBuffer> before = Names();
        // The addresses of the ten buffers. Together with the copies above they tell a table that
        // copies contents from one that swaps its pointers, which would show the same names.
        std::array<const NameBuffer*, score::kRows> buffers;
        for (int i = 0; i < score::kRows; ++i)
            buffers[i] = main().Kulku.ParhaatNimet()[i].get();

        EndSeries(c.taps);
        EXPECT_EQ(main().Kulku.ParhaatPisteet(), c.table) << "the table changes only on OK";
        EXPECT_EQ(Names(), before);
        // A score that does not enter opens no window and is not cleared. The next case needs no
        // cleaning up, since EndSeries overwrites the score and SetTable the table.
        if (c.rank == kNewRow) {
            EXPECT_FALSE(frmNewscore->isVisible());
            EXPECT_EQ(main().Kulku.Pisteet(), c.taps);
            continue;
        }
        ASSERT_TRUE(frmNewscore->isVisible());
        EXPECT_EQ(main().Kulku.Sija(), c.rank);
        EXPECT_EQ(frmNewscore->lblScore->Caption(), "Tulos: " + QString::number(c.taps));
        EXPECT_EQ(frmNewscore->lblSija->Caption(), "Sija: " + QString::number(c.rank + 1))
            << "the place as the list numbers it";

        PressOk();
        EXPECT_FALSE(frmNewscore->isVisible());
        EXPECT_TRUE(frmHighscore->isVisible());
        // With no game running, OK clears the score; a game that was started meanwhile keeps its
        // own, as a later test shows.
        EXPECT_EQ(main().Kulku.Pisteet(), 0);
        for (int i = 0; i < score::kRows; ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            EXPECT_EQ(main().Kulku.ParhaatNimet()[i].get(), buffers[i])
                << "buffers stay with their rows";
            // For the case of 55, row 5 is the new one, row 6 must hold old row 5 and row 9 old
            // row 8.
            const int from = c.rowsAfter[i];
            if (from == kNewRow) {
                // The buffer of the new row still holds the old row's bytes behind the name.
                EXPECT_EQ(*main().Kulku.ParhaatNimet()[i], Buffer("[Nimi]", 0xA0 + i));
                EXPECT_EQ(main().Kulku.ParhaatPisteet()[i], c.taps);
            } else {
                // Compares all bytes, so a moved row must bring its name, its zero byte and the
                // filler of the row it came from.
                EXPECT_EQ(*main().Kulku.ParhaatNimet()[i], before[from]);
                EXPECT_EQ(main().Kulku.ParhaatPisteet()[i], c.table[from]);
            }
        }
        // The list must be hidden again, or the next case would find it visible whether or not OK
        // had opened it.
        frmHighscore->Close();
    }
}

// ---- The name that OK stores

struct NameCase {
    // One name followed through its three forms: the text left in the box, the bytes put in the
    // table and the text the list makes of them.
    const char* what;
    QString typed; // after selecting the whole text; empty: the text is deleted
    // Needed because an empty "typed" would not tell the two first cases apart: one leaves the
    // suggestion alone, the other deletes it.
    bool edit;     // false: OK is pressed on the text as the window shows it
    QString inBox;
    std::string stored; // Windows-1252 bytes
    QString listed;
};

// The 20-character name loses its last letter, since 19 is the limit. A hex escape in a literal
// takes in every hex digit that follows, so "\x80" and "ab" are written as two literals; joined,
// the letters would become part of the escape.
const NameCase kNameCases[] = {
    {"not edited", "", false, "[Nimi]", "[Nimi]", "[Nimi]"},
    {"empty", "", true, "", "", ""},
    // The box takes what the file keeps, so the name shows as it is stored.
    {"21 characters typed", "abcdefghijklmnopqrstu", true, "abcdefghijklmnopqrs",
     "abcdefghijklmnopqrs", "abcdefghijklmnopqrs"},
    {"a 20-character name", QStringLiteral("Wilhelmiina Wäänänen"), true,
     QStringLiteral("Wilhelmiina Wäänäne"), "Wilhelmiina W\xE4\xE4n\xE4ne",
     QStringLiteral("Wilhelmiina Wäänäne")},
    {"format directives", "%s%n%d%%", true, "%s%n%d%%", "%s%n%d%%", "%s%n%d%%"},
    {"Finnish letters", QStringLiteral("Äijä Öljy"), true, QStringLiteral("Äijä Öljy"),
     "\xC4ij\xE4 \xD6ljy", QStringLiteral("Äijä Öljy")},
    {"the code's own letters", QStringLiteral("€ Šš „Œ“"), true, QStringLiteral("€ Šš „Œ“"),
     "\x80 \x8A\x9A \x84\x8C\x93", QStringLiteral("€ Šš „Œ“")},
    // What the code cannot hold is not typed in, so the box shows what is stored.
    {"letters the code cannot hold", QStringLiteral("Ωmega 漢"), true, QStringLiteral("mega "),
     "mega ", QStringLiteral("mega ")},
    {"a smiley and a control character", QStringLiteral("Ω€\U0001F600a\tb"), true,
     QStringLiteral("€ab"),
     "\x80"
     "ab",
     QStringLiteral("€ab")},
    {"a question mark is a character of its own", QStringLiteral("?¿"), true, QStringLiteral("?¿"),
     "?\xBF", QStringLiteral("?¿")},
};

TEST_F(TopTen, OkStoresTheTypedNameLiterallyAndKeepsTheBytesBehindIt) {
    const Scores table = kSteps;
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.what);
        // Refills the table for each case, since the previous one has overwritten row 9. That row
        // then gets an empty name with 0x5C behind it, a filler that no other row uses.
        SetTable(table);
        *main().Kulku.ParhaatNimet()[9] = Buffer("", 0x5C);
        EndSeries(10); // enters at rank 9, so no row moves
        ASSERT_TRUE(frmNewscore->isVisible());
        ASSERT_EQ(main().Kulku.Sija(), 9);
        // Selects and deletes whatever the box holds, so that the typed text starts from nothing
        // and the empty case really leaves an empty box.
        if (c.edit) {
            QTest::keyClick(frmNewscore->edNimi, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(frmNewscore->edNimi, Qt::Key_Backspace);
            Type(frmNewscore->edNimi, c.typed);
        }
        EXPECT_EQ(frmNewscore->edNimi->text(), c.inBox);
        PressOk();

        const NameBuffer& stored = *main().Kulku.ParhaatNimet()[9];
        EXPECT_EQ(NameBytes(stored), c.stored);
        // Starts one past the zero byte. For "[Nimi]" the zero is at index 6 and bytes 7 to 19
        // must still be 0x5C; for a name of 19 bytes nothing is left to check.
        for (std::size_t j = c.stored.size() + 1; j < stored.size(); ++j)
            EXPECT_EQ(stored[j], 0x5C) << "byte " << j;
        EXPECT_EQ(score::NameText(stored), c.listed);
        frmHighscore->Close();
    }
}

// A pasted name loses what the code cannot hold; nineteen smileys and more take no room.
TEST_F(TopTen, APastedNameKeepsOnlyWhatTheCodeHolds) {
    // The score 50 below equals row 5 and so enters at rank 5, the row read at the end.
    SetTable(kSteps);
    EndSeries(50);
    ASSERT_TRUE(frmNewscore->isVisible());
    TEdit* box = frmNewscore->edNimi;
    box->selectAll();
    box->insert(QStringLiteral("Ωmega 😀 Öljy"));
    // The omega and the smiley vanish but the spaces on both sides of the smiley stay, which
    // leaves two spaces and ten characters in all.
    EXPECT_EQ(box->text(), QStringLiteral("mega  Öljy"));
    // Moves the cursor to the end without selecting, so the next insert appends and replaces
    // nothing.
    box->end(false);
    box->insert(QStringLiteral("1234567890"));
    // Ten characters and ten digits make 20, one more than the box takes, so the final 0 is
    // dropped.
    EXPECT_EQ(box->text(), QStringLiteral("mega  Öljy1234567890").left(19));
    PressOk();
    EXPECT_EQ(NameBytes(*main().Kulku.ParhaatNimet()[5]), "mega  \xD6ljy123456789");
}

// Qt's own menu of the name box speaks Finnish whatever the locale.
TEST_F(TopTen, TheNameBoxMenuIsInFinnish) {
    // Qt hands the menu over to the caller, who has to delete it.
    std::unique_ptr<QMenu> menu(frmNewscore->edNimi->createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0); // without the shortcut
    // The & marks the letter underlined in the menu and is part of the action's text, so the
    // expected string has to carry it.
    EXPECT_TRUE(texts.contains(QStringLiteral("&Kumoa"))) << texts.join(", ").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Valitse kaikki")));
    EXPECT_FALSE(texts.contains(QStringLiteral("&Undo")));
}

TEST_F(TopTen, TheEditBoxTakesNineteenCharactersAndTypingReplacesTheSuggestion) {
    SetTable(kSteps);
    EndSeries(50);
    ASSERT_TRUE(frmNewscore->isVisible());
    // Sends 23 characters with no selecting beforehand. The suggestion is already selected, so the
    // first key replaces it; otherwise "[Nimi]" would still use up part of the 19 characters.
    QTest::keyClicks(frmNewscore->edNimi, "12345678901234567890XYZ");
    EXPECT_EQ(frmNewscore->edNimi->text(), "1234567890123456789") << "no more than is kept";
    PressOk();
    EXPECT_EQ(NameBytes(*main().Kulku.ParhaatNimet()[5]), "1234567890123456789");
}

// ---- The window's life

TEST_F(TopTen, TheCloseBoxStoresNothingAndTheNextShowingStartsAgain) {
    SetTable(kSteps);
    // The table must still equal this copy after the close box, although a name has been typed by
    // then.
    const std::vector<NameBuffer> before = Names();
    EndSeries(75);
    ASSERT_TRUE(frmNewscore->isVisible());
    Type(frmNewscore->edNimi, "Kalle");
    frmNewscore->close(); // the title bar's close box
    EXPECT_FALSE(frmNewscore->isVisible());
    EXPECT_FALSE(frmHighscore->isVisible());
    EXPECT_EQ(Names(), before);
    EXPECT_EQ(main().Kulku.ParhaatPisteet(), kSteps);
    EXPECT_EQ(main().Kulku.Pisteet(), 75) << "the score stays until the next game";

    // The table is unchanged, so 95 falls between 100 and 90 and gets rank 1, shown as 2.
    EndSeries(95);
    ASSERT_TRUE(frmNewscore->isVisible());
    // The name typed before the close box is gone: a window that opens anew starts from the
    // suggestion. One that is still open when another series enters keeps its text instead.
    EXPECT_EQ(frmNewscore->edNimi->text(), "[Nimi]");
    EXPECT_EQ(frmNewscore->lblScore->Caption(), "Tulos: 95");
    EXPECT_EQ(frmNewscore->lblSija->Caption(), "Sija: 2");
    Type(frmNewscore->edNimi, "Ville");
    EXPECT_EQ(frmNewscore->edNimi->text(), "Ville") << "the suggestion is selected again";
    PressOk();
    EXPECT_EQ(NameBytes(*main().Kulku.ParhaatNimet()[1]), "Ville");
    EXPECT_EQ(main().Kulku.ParhaatPisteet()[1], 95);

    // Opening after OK starts from the suggestion too. The score equals the best and goes above
    // it.
    EndSeries(100);
    EXPECT_EQ(frmNewscore->edNimi->text(), "[Nimi]");
    EXPECT_EQ(frmNewscore->lblSija->Caption(), "Sija: 1");
}

// The rank is kept from 0, but the window, and what a screen reader hears of it, gives the
// place as the list numbers its rows: first is 1, tenth 10.
TEST_F(TopTen, TheNameWindowShowsThePlaceAsTheListNumbersIt) {
    // The first row, one in the middle and the tenth, each with the rank as kept and the text as
    // shown.
    const struct {
        std::int32_t taps;
        int rank;
        const char* shown;
    } cases[] = {{100, 0, "Sija: 1"}, {55, 5, "Sija: 6"}, {10, 9, "Sija: 10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        SetTable(kSteps);
        EndSeries(c.taps);
        ASSERT_TRUE(frmNewscore->isVisible());
        EXPECT_EQ(main().Kulku.Sija(), c.rank) << "the rank itself is kept from 0";
        EXPECT_EQ(frmNewscore->lblSija->Caption(), c.shown);
        // The description joins both labels, for example "Tulos: 55, Sija: 6", so that a screen
        // reader gives the result while the focus is in the name box.
        EXPECT_EQ(frmNewscore->edNimi->accessibleDescription(),
                  "Tulos: " + QString::number(c.taps) + ", " + c.shown);
        PressOk();
        EXPECT_EQ(main().Kulku.ParhaatPisteet()[c.rank], c.taps) << "entered at the rank kept";
        frmHighscore->Close();
    }
}

// ---- A game goes on while the name window is open

TEST_F(TopTen, OkStoresTheRankedScoreAndAGameStartedMeanwhileKeepsItsScore) {
    // Ties each kind of game to the button that starts and stops it and to the member function
    // that tells whether it is running, so one loop body serves both.
    struct GameCase {
        const char* what;
        TButton* starts;
        std::int32_t (pelikulku::Pelikulku::*running)() const;
    };
    const GameCase cases[] = {
        {"a series", main().btnUusiPeli, &pelikulku::Pelikulku::SarjaKaynnissa},
        {"a single game", main().btnCustomPeli, &pelikulku::Pelikulku::PeliKaynnissa},
    };
    for (const GameCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetTable(kSteps);
        // 65 lies between the 70 in row 3 and the 60 in row 4, so it waits with rank 4.
        EndSeries(65);
        ASSERT_TRUE(frmNewscore->isVisible());
        QTest::mouseClick(c.starts, Qt::LeftButton);
        // The inner parentheses are needed: a call binds tighter than the .* operator.
        ASSERT_EQ((main().Kulku.*c.running)(), 1);
        // The new game has its own score from 0, while the result waiting in the name window is
        // kept apart from it.
        EXPECT_EQ(main().Kulku.Pisteet(), 0);
        pelikulku::TestAccess::Pisteet(main().Kulku) = 12; // taps of the new game
        PressOk();
        // Row 4 gets the 65 that was ranked, not the 12 of the running game, and the old 60 moves
        // down to row 5.
        EXPECT_EQ(main().Kulku.ParhaatPisteet()[4], 65);
        EXPECT_EQ(main().Kulku.ParhaatPisteet()[5], 60);
        EXPECT_EQ(NameBytes(*main().Kulku.ParhaatNimet()[4]), "[Nimi]");
        // OK leaves the score alone here because a game is running.
        EXPECT_EQ(main().Kulku.Pisteet(), 12);
        QTest::mouseClick(c.starts, Qt::LeftButton); // stop it again
        frmHighscore->Close();
    }
}

// There is one waiting result at a time. A later series that enters takes its place, one that does
// not enter leaves it as it was, and the name typed so far survives both because the window stays
// open.
TEST_F(TopTen, ASecondEnteringSeriesReplacesTheWaitingResultAndShowsIt) {
    SetTable(kSteps);
    EndSeries(85);
    ASSERT_TRUE(frmNewscore->isVisible());
    EXPECT_EQ(frmNewscore->lblSija->Caption(), "Sija: 3");
    Type(frmNewscore->edNimi, "Liisa");

    EndSeries(5); // does not enter: the waiting result stays
    EXPECT_EQ(main().Kulku.EnnatysPisteet(), 85);
    EXPECT_EQ(main().Kulku.Sija(), 2);
    EXPECT_EQ(frmNewscore->lblScore->Caption(), "Tulos: 85");

    // The 85 has not been inserted, so 35 is ranked against the original table: below the 40 in
    // row 6 and above the 30 in row 7.
    EndSeries(35);
    EXPECT_EQ(main().Kulku.Sija(), 7);
    EXPECT_EQ(frmNewscore->lblScore->Caption(), "Tulos: 35");
    EXPECT_EQ(frmNewscore->lblSija->Caption(), "Sija: 8");
    EXPECT_EQ(frmNewscore->edNimi->text(), "Liisa") << "the typed name stays";

    PressOk();
    // Only 35 is new. The replaced 85 appears nowhere, and the old tenth score, 10, has dropped
    // out.
    const Scores expected = {100, 90, 80, 70, 60, 50, 40, 35, 30, 20};
    EXPECT_EQ(main().Kulku.ParhaatPisteet(), expected);
    EXPECT_EQ(NameBytes(*main().Kulku.ParhaatNimet()[7]), "Liisa");
    EXPECT_EQ(main().Kulku.Pisteet(), 0);
}

// ---- The score file carries the names as Windows-1252

TEST_F(TopTen, ANameWithFinnishLettersComesBackFromTheScoreFile) {
    SetTable(kSteps);
    EndSeries(100);
    Type(frmNewscore->edNimi, QStringLiteral("Äijä"));
    PressOk();
    TCloseAction action = TCloseAction::caHide;
    // Calls the main window's close handler directly, so the table is in the file before it is
    // read back.
    main().Tallenna(frmPomppeli, action);

    const auto bytes = ReadWholeFile(directory_.scoreFile().toStdString());
    ASSERT_TRUE(bytes);
    // Parsed into a table of its own, so the check sees what the file holds and not what the
    // program still has in memory.
    score::ScoreTable table;
    score::GameSettings settings;
    score::ParseScoreFile(*bytes, table, settings);
    // Each Finnish letter must be a single byte here; in UTF-8 it would take two.
    EXPECT_EQ(NameBytes(table.names[0]), "\xC4ij\xE4");

    // Destroys the windows and the table with them, so the name found afterwards can only have
    // come from the file in directory_, which stays in place.
    windows_.reset();
    windows_.emplace(); // the next run of the program
    EXPECT_EQ(score::NameText(*main().Kulku.ParhaatNimet()[0]), QStringLiteral("Äijä"));
    EXPECT_EQ(main().Kulku.ParhaatPisteet()[0], 100);
}

// ---- The list window

// A paint device that records the texts drawn on it, with where and in which font.
class TextRecorder : public QPaintDevice {
public:
    // The point is in device coordinates, at the left end of the baseline. The list test also uses
    // this struct for its expected texts, but there the point is the top left corner and the font
    // stays unused.
    struct Text {
        QPointF baseline;
        QString text;
        QFont font;
    };

    explicit TextRecorder(QSize size) : size_(size) {}
    // QWidget::render asks the device for its engine and draws through it. The method is const but
    // must return a pointer that can be written through, which is why engine_ is mutable.
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<Text>& texts() const { return engine_.texts; }

protected:
    // The answers decide how Qt lays out the text. At 96 dots per inch a 14-point font is 14 * 96
    // / 72 = 18.7, rounded to 19 pixels, and a pixel ratio of 1 keeps coordinates in plain pixels
    // whatever the screen is.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        // Qt expects the ratio multiplied by its own scale factor here, so the bare factor means a
        // ratio of exactly 1.
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claims every feature, so that QPainter hands its calls over as they are and does not
        // emulate some of them through others.
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        // Must return true, or the painter would not become active and nothing would be recorded.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // The state is valid only for the parts flagged as changed, so the transform is read only
        // when its flag is set and kept until the next change. Fonts need no tracking, since each
        // text item brings its own.
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & QPaintEngine::DirtyTransform)
                transform = state.transform();
        }
        // Pictures and shapes are dropped, so backgrounds leave no trace and texts() holds text
        // alone.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawRects(const QRectF*, int) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        // The point arrives in the painter's own coordinates. Mapping it through the kept
        // transform gives the place on the device even if the painter has been moved.
        void drawTextItem(const QPointF& point, const QTextItem& item) override {
            texts.push_back({transform.map(point), item.text(), item.font()});
        }
        Type type() const override { return QPaintEngine::User; }

        QTransform transform;
        std::vector<Text> texts;
    };

    QSize size_;
    mutable Engine engine_;
};

TEST_F(TopTen, TheListDrawsTenRowsOfNameAndScoreFromTheirTopLeftCorners) {
    SetTable(kSteps);
    *main().Kulku.ParhaatNimet()[3] = Buffer("", 0x41); // an empty name: only the score shows
    *main().Kulku.ParhaatNimet()[6] = Buffer("\xC4ij\xE4", 0x20);
    // SetTable stored the table before the two names were changed, and the list shows what the
    // file holds, so it is stored a second time.
    StoreTable();
    QTest::mouseClick(main().btnHighscore, Qt::LeftButton);
    ASSERT_TRUE(frmHighscore->isVisible());

    TextRecorder recorder(frmHighscore->pbNimilista->size());
    frmHighscore->pbNimilista->render(&recorder);

    std::vector<TextRecorder::Text> expected;
    // Expects the order of drawing: row by row, the name first and then the score. Row 3 gives a
    // score only, so there are 19 texts, not 20.
    for (int i = 0; i < score::kRows; ++i) {
        const QString name = i == 3   ? ""
                             : i == 6 ? QStringLiteral("Äijä")
                                      : "R" + QString::number(i);
        if (!name.isEmpty())
            expected.push_back({QPointF(0, 30 * i), name, {}});
        // Rows are 30 pixels apart and scores start at 320, so row 2 has its score at (320, 60).
        expected.push_back({QPointF(320, 30 * i), QString::number(kSteps[i]), {}});
    }
    const auto& drawn = recorder.texts();
    // Stops the test if the counts differ, because the loop reads both lists with the same index.
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        SCOPED_TRACE(expected[k].text.toStdString());
        EXPECT_EQ(drawn[k].text, expected[k].text);
        EXPECT_TRUE(drawn[k].font.families().contains("MS Sans Serif"));
        EXPECT_EQ(drawn[k].font.pixelSize(), 19) << "14 points at 96 pixels per inch";
        EXPECT_FALSE(drawn[k].font.bold());
        // Text is drawn from its baseline, so the font's ascent is taken off to get the top edge
        // that the expected points describe.
        const QPointF topLeft(drawn[k].baseline.x(),
                              drawn[k].baseline.y() - QFontMetricsF(drawn[k].font).ascent());
        EXPECT_NEAR(topLeft.x(), expected[k].baseline.x(), 0.5);
        EXPECT_NEAR(topLeft.y(), expected[k].baseline.y(), 0.5);
    }
}

TEST_F(TopTen, TheListShowsDarkTextOnTheWindowColourInItsTwoColumns) {
    SetTable(kSteps);
    frmHighscore->Show();
    const QImage picture = frmHighscore->pbNimilista->grab().toImage();
    const QColor background = ColorFromValue(clWindowColour);
    // Tells whether any pixel in the area differs from the background; right and bottom are not
    // included. The bottom is held to the picture's height because the tenth row's area ends at
    // 300, while the list is only 297 pixels high.
    auto inked = [&](int left, int right, int top, int bottom) {
        for (int y = top; y < std::min(bottom, picture.height()); ++y)
            for (int x = left; x < right; ++x)
                if (picture.pixelColor(x, y) != background)
                    return true;
        return false;
    };
    for (int i = 0; i < score::kRows; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const int top = 30 * i;
        // Twelve pixels are enough to meet the first letter or digit, so the check does not depend
        // on how wide the font comes out.
        EXPECT_TRUE(inked(0, 12, top, top + 24)) << "name";
        EXPECT_TRUE(inked(320, 332, top, top + 24)) << "score";
        EXPECT_FALSE(inked(100, 320, top, top + 30)) << "nothing between the columns";
        // Text may use the upper 24 of the 30 pixels of a row; the last six must stay empty across
        // the full width.
        EXPECT_FALSE(inked(0, picture.width(), top + 24, top + 30)) << "rows stay apart";
    }
    EXPECT_FALSE(inked(0, picture.width(), 300, picture.height()));
    EXPECT_EQ(picture.pixelColor(200, 5), background);
}

// A name as wide as the box lets it be, nineteen W's, is cut short before its score's column
// with an ellipsis, and never runs into the score.
TEST_F(TopTen, AWideNameIsCutShortBeforeItsScore) {
    SetTable(kSteps);
    *main().Kulku.ParhaatNimet()[0] = Buffer(std::string(19, 'W'), 0);
    pelikulku::TestAccess::ParhaatPisteet(main().Kulku)[0] = 83;
    StoreTable();
    frmHighscore->Show();
    const QImage picture = frmHighscore->pbNimilista->grab().toImage();
    const QColor background = ColorFromValue(clWindowColour);
    // The areas asked for here lie within the first row, so they need no limit at the picture's
    // height.
    auto inked = [&](int left, int right, int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (picture.pixelColor(x, y) != background)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(0, 12, 0, 24)) << "the name";
    EXPECT_TRUE(inked(200, 300, 0, 24)) << "as far as it fits";
    EXPECT_FALSE(inked(314, 320, 0, 30)) << "a gap before the score";
    EXPECT_TRUE(inked(320, 332, 0, 24)) << "the score";

    // Pixels show that the name stops in time but not how it ends, so the same list is drawn once
    // more to get at the text itself.
    TextRecorder recorder(frmHighscore->pbNimilista->size());
    frmHighscore->pbNimilista->render(&recorder);
    ASSERT_FALSE(recorder.texts().empty());
    // The first text drawn is the name in row 0. U+2026 is the ellipsis as a single character, not
    // three full stops.
    EXPECT_TRUE(recorder.texts().front().text.endsWith(QChar(0x2026)))
        << recorder.texts().front().text.toStdString();
    EXPECT_TRUE(recorder.texts().front().text.startsWith(QStringLiteral("WWW")));
}

TEST_F(TopTen, TheListOpensAtAnyTimeAndItsOkClosesIt) {
    QTest::mouseClick(main().btnUusiPeli, Qt::LeftButton); // during a series
    QTest::mouseClick(main().btnHighscore, Qt::LeftButton);
    EXPECT_TRUE(frmHighscore->isVisible());
    QTest::mouseClick(frmHighscore->btnOk, Qt::LeftButton);
    EXPECT_FALSE(frmHighscore->isVisible());
    // Opening and closing the list must not end the series that is running.
    EXPECT_EQ(main().Kulku.SarjaKaynnissa(), 1);
}

TEST_F(TopTen, AListThatIsOpenAlreadyIsRedrawnAfterOk) {
    SetTable(kSteps);
    frmHighscore->Show();
    // Without this, the first painting of the list could still be waiting and would be mistaken
    // for the one that OK causes.
    ProcessEvents(); // the list is painted, nothing is pending
    EndSeries(100);
    PressOk();
    EXPECT_TRUE(frmHighscore->isVisible());
    bool repainted = false;
    // Put in place after OK, yet in time: the repaint is only carried out by the ProcessEvents
    // below. The handler still calls Tulokset, so the list is drawn as usual.
    frmHighscore->pbNimilista->OnPaint = [&](TObject* s) {
        repainted = true;
        frmHighscore->Tulokset(s);
    };
    ProcessEvents();
    EXPECT_TRUE(repainted);
}

// Another game saved a row meanwhile; this game's next save (a setting changed, a name
// entered) merges it in, and the open list shows it at once.
TEST_F(TopTen, AnOpenListIsRedrawnWhenASaveBringsInAnotherGamesRow) {
    SetTable(kSteps);
    frmHighscore->Show();
    ProcessEvents();
    // A copy, so the other game's row goes into the file while this game's own table knows nothing
    // of it.
    score::ScoreTable toisen = main().Kulku.Taulukko();
    ennatys::Lisaa(toisen, 0, "Toinen", 150);
    // Writes over the file directly, without the main window, as another running game would.
    ASSERT_TRUE(score::SaveFileAtomically(directory_.scoreFile().toStdString(),
                                          score::WriteScoreFile(toisen, main().Kulku.Asetukset())));
    bool repainted = false;
    frmHighscore->pbNimilista->OnPaint = [&](TObject* s) {
        repainted = true;
        frmHighscore->Tulokset(s);
    };
    // The save reads the file's rows as well, so 150 arrives in row 0 of this game's table.
    // Nothing was waiting to be painted before it, so a repaint after it comes from the save.
    ASSERT_TRUE(main().TallennaTulokset());
    EXPECT_EQ(main().Kulku.ParhaatPisteet()[0], 150);
    ProcessEvents();
    EXPECT_TRUE(repainted);
}

// A screen reader reads the list as drawn: ten rows of name and score, best first, the new
// row among them once it is entered.
TEST_F(TopTen, AScreenReaderReadsTheTenRows) {
    SetTable(kSteps);
    EndSeries(100);
    QTest::keyClick(frmNewscore->edNimi, Qt::Key_A, Qt::ControlModifier);
    Type(frmNewscore->edNimi, QStringLiteral("Äijä"));
    PressOk();
    ProcessEvents();
    // Qt keeps the interface and deletes it with its widget, so the test must not delete it.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(frmHighscore->pbNimilista);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Parhaat pelisarjat"));
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), score::kRows);
    // The rank is still there after OK. The score 100 equals the best, so it is 0 and the row
    // reads "1. Äijä, 100".
    const int rank = main().Kulku.Sija();
    EXPECT_EQ(list->child(rank)->text(QAccessible::Name),
              QString::number(rank + 1) + QStringLiteral(". Äijä, 100"));
    for (int i = 0; i < score::kRows; ++i) {
        EXPECT_EQ(list->child(i)->role(), QAccessible::ListItem);
        // Checks every row against the table itself, so the rows that moved down must be read with
        // their new numbers.
        EXPECT_EQ(list->child(i)->text(QAccessible::Name),
                  QString::number(i + 1) + ". " + score::NameText(*main().Kulku.ParhaatNimet()[i]) +
                      ", " + QString::number(main().Kulku.ParhaatPisteet()[i]))
            << i;
    }
}

TEST_F(TopTen, TheListSurvivesTheBuffersBeingReleasedOnTheWayOut) {
    SetTable(kSteps);
    frmHighscore->Show();
    TCloseAction action = TCloseAction::caHide;
    // The close handler releases the name buffers while the list is still on the screen, and a
    // paint may come after that.
    main().Tallenna(frmPomppeli, action);
    TextRecorder recorder(frmHighscore->pbNimilista->size());
    frmHighscore->pbNimilista->render(&recorder);
    // Ten texts and not twenty: without their buffers the rows show no names, only scores, so the
    // first text is the best score.
    ASSERT_EQ(recorder.texts().size(), 10u);
    EXPECT_EQ(recorder.texts()[0].text, "100");
}

// ---- Layouts

struct Placement {
    const char* what;
    QWidget* widget;
    QRect bounds;
};

// Compares the font that the widget asks for, not the one the system puts in its place, so the
// test also holds on machines without these families.
void ExpectFont(const QWidget* widget, const char* family, int pixels, bool bold) {
    EXPECT_TRUE(widget->font().families().contains(family)) << family;
    EXPECT_EQ(widget->font().pixelSize(), pixels);
    EXPECT_EQ(widget->font().bold(), bold);
}

// The next widget that the Tab key reaches from `widget`.
QWidget* NextByTab(QWidget* widget) {
    // The focus chain is a ring that also holds widgets the Tab key skips, such as labels. The
    // walk passes over those and stops at the latest on its starting point, so a widget that is
    // the only stop gets itself back.
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

TEST_F(TopTen, TheNameWindowHasItsLayout) {
    TfrmNewscore& w = *frmNewscore;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pääsit listalle!"));
    EXPECT_EQ(w.pos(), QPoint(197, 37));
    EXPECT_EQ(w.size(), QSize(434 - 8, 242 - 27));
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(170, 170, 187));
    ExpectFont(&w, "MS Sans Serif", 11, false);
    const Placement placements[] = {
        {"Image1", w.Image1, {8, 56, 120, 150}},
        {"edNimi", w.edNimi, {136, 88, 281, 32}},
        {"btnOk", w.btnOk, {216, 176, 137, 33}},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(p.widget->geometry(), p.bounds);
    }
    // A label stands at its place and is as large as its text, which must not be cut off.
    const std::pair<TLabel*, QPoint> labels[] = {
        {w.lblOtsake, {8, 8}},
        {w.lblNimi, {136, 56}},
        {w.lblScore, {136, 136}},
        {w.lblSija, {296, 136}},
    };
    for (const auto& [label, topLeft] : labels) {
        SCOPED_TRACE(label->Caption().toStdString());
        EXPECT_EQ(label->pos(), topLeft);
        const QFontMetrics metrics(label->font());
        // At least, not exactly: the width of a text depends on the fonts of the machine, so a
        // fixed size could not be checked.
        EXPECT_GE(label->width(), metrics.horizontalAdvance(label->Caption()));
        EXPECT_GE(label->height(), metrics.height());
    }
    EXPECT_EQ(w.lblOtsake->Caption(),
              QStringLiteral("Pääsit kuin pääsitkin listalle! Siis anna tietosi..."));
    ExpectFont(w.lblOtsake, "Times New Roman", 21, false);
    for (TLabel* label : {w.lblNimi, w.lblScore, w.lblSija})
        ExpectFont(label, "Times New Roman", 29, true);
    EXPECT_EQ(w.lblNimi->Caption(), "Nimi:");
    // No result has been shown yet, so the label has no number; a series that enters makes it
    // "Tulos: 95", for example.
    EXPECT_EQ(w.lblScore->Caption(), "Tulos:");
    EXPECT_EQ(w.lblSija->Caption(), "Sija:");
    EXPECT_EQ(w.edNimi->text(), "[Nimi]");
    // One less than the 20 bytes of the buffer, which leaves room for the zero byte.
    EXPECT_EQ(w.edNimi->maxLength(), 19);
    ExpectFont(w.edNimi, "MS Sans Serif", 19, false);
    EXPECT_EQ(w.btnOk->text(), "OK");
    ExpectFont(w.btnOk, "MS Sans Serif", 16, false);
    // The two checks together close the ring: the name box and the button are the only stops for
    // the Tab key.
    EXPECT_EQ(NextByTab(w.edNimi), w.btnOk);
    EXPECT_EQ(NextByTab(w.btnOk), w.edNimi);
    // The window exists from the start but stays hidden until a score enters; the fixture shows
    // only the main window.
    EXPECT_FALSE(w.isVisible());
}

TEST_F(TopTen, TheListWindowHasItsLayout) {
    TfrmHighscore& w = *frmHighscore;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Parhaat pelisarjat"));
    EXPECT_EQ(w.pos(), QPoint(206, 145));
    EXPECT_EQ(w.size(), QSize(435 - 8, 400 - 27));
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(170, 170, 187));
    ExpectFont(&w, "MS Sans Serif", 11, false);
    // The height holds the text of all ten rows: the last starts at 270 and its text ends within
    // 24 pixels, at 294.
    EXPECT_EQ(w.pbNimilista->geometry(), QRect(16, 16, 393, 297));
    ExpectFont(w.pbNimilista, "MS Sans Serif", 11, false);
    EXPECT_EQ(w.btnOk->geometry(), QRect(144, 328, 137, 33));
    EXPECT_EQ(w.btnOk->text(), "OK");
    ExpectFont(w.btnOk, "MS Sans Serif", 16, false);
    EXPECT_TRUE(w.btnOk->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(w.isVisible());
}

// ---- Windows-1252

TEST(Cp1252, EveryDefinedByteComesBackThroughItsCharacter) {
    // The five byte values to which Windows-1252 gives no character.
    const unsigned char undefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    // Counts in an int, because an unsigned char would wrap from 255 to 0 and the loop would not
    // end.
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const char32_t character = cp1252::ToUnicode(static_cast<unsigned char>(byte));
        if (std::find(std::begin(undefined), std::end(undefined), byte) != std::end(undefined)) {
            // These bytes do not come back: they are read as U+FFFD, the replacement character,
            // which has no byte of its own and is written as a question mark.
            EXPECT_EQ(character, 0xFFFDu);
            EXPECT_EQ(cp1252::FromUnicode(character), '?');
        } else {
            EXPECT_EQ(cp1252::FromUnicode(character), byte);
        }
    }
}

TEST(Cp1252, MapsItsOwnCharactersAndReplacesWhatItCannotHold) {
    // Bytes 0x80 to 0x9F are where the code differs from Latin-1: the euro sign is 0x80, while the
    // control character U+0080 has no place and becomes "?". From U+00A0 to U+00FF, byte and
    // character have the same number, as with U+00C4, and U+0100 is the first one past that range.
    const std::pair<char32_t, unsigned char> cases[] = {
        {U'A', 0x41},      {U'\u00C4', 0xC4},    {U'\u00E4', 0xE4}, {U'\u00FF', 0xFF},
        {U'\u20AC', 0x80}, {U'\u201A', 0x82},    {U'\u0192', 0x83}, {U'\u02C6', 0x88},
        {U'\u2030', 0x89}, {U'\u0152', 0x8C},    {U'\u017D', 0x8E}, {U'\u2018', 0x91},
        {U'\u2122', 0x99}, {U'\u0153', 0x9C},    {U'\u017E', 0x9E}, {U'\u0178', 0x9F},
        {U'\u0080', '?'},  {U'\u0081', '?'},     {U'\u009F', '?'},  {U'\u0100', '?'},
        {U'\u03A9', '?'},  {U'\U0001F600', '?'},
    };
    for (const auto& [character, byte] : cases) {
        SCOPED_TRACE(static_cast<unsigned>(character));
        EXPECT_EQ(cp1252::FromUnicode(character), byte);
    }
}

TEST(Cp1252, EncodesOneByteForEachCharacterTheReaderSees) {
    // A combining mark joins its letter; a character outside the 16-bit range is one "?".
    EXPECT_EQ(Cp1252Bytes(QStringLiteral("A\u0308ij\u00E4")), "\xC4ij\xE4");
    // The smiley takes two 16-bit units in a QString, so a conversion unit by unit would give two
    // question marks.
    EXPECT_EQ(Cp1252Bytes(QString::fromUcs4(U"x\U0001F600y")), "x?y");
    // In the other direction, byte 0x80 gives the euro sign and the undefined 0x81 the replacement
    // character.
    EXPECT_EQ(Cp1252Text("\xC4ij\xE4 \x80\x81"), QStringLiteral("Äijä €\uFFFD"));
}

TEST(Cp1252, ANameIsCutAtNineteenBytesAfterConversion) {
    NameBuffer buffer = Buffer("", 0x77);
    // 25 euro signs are one byte each in this code but three in UTF-8, so 19 whole signs show that
    // the cut is made after the conversion.
    ennatys::KirjoitaNimi(Cp1252Bytes(QString(25, QChar(0x20AC))), buffer);
    EXPECT_EQ(NameBytes(buffer), std::string(19, '\x80'));
    // The buffer was filled with 0x77, so this zero must have been written along with the name.
    EXPECT_EQ(buffer[19], 0);
    buffer.fill(0x31);
    // Reading has to stop at the end of the buffer by itself, which gives all 20 bytes as
    // characters.
    EXPECT_EQ(score::NameText(buffer), QString(20, QChar('1'))) << "a name without its zero byte";
}

} // namespace
