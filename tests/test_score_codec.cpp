// SPDX-License-Identifier: MIT
#include "core/Asetukset.h"
#include "core/ScoreCodec.h"
#include "core/Yhdistys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace score;

namespace {

// The key is spelled with the single byte 0xE4 for each a-umlaut, because the file's keys are
// matched byte for byte; the UTF-8 spelling is tried further down and is not recognised. The
// flag's digit comes right behind this string, so the position found plus its size is the digit.
const std::string kFlagLine = "\n\rAikaraja p\xE4\xE4ll\xE4: ";

// Searches the whole buffer, not only its last byte: a name may end anywhere, and the bytes behind
// its zero are kept and compared too.
bool HasZeroByte(const NameBuffer& name) {
    return std::find(name.begin(), name.end(), 0) != name.end();
}

// The buffer starts as all zeros, so everything behind the text is zero. The copy has no bound of
// its own: the text must be shorter than kNameBytes, or the terminator is lost or the buffer
// overrun.
NameBuffer NameOf(const std::string& text) {
    NameBuffer name{};
    std::copy(text.begin(), text.end(), name.begin());
    return name;
}

// The byte that makes name byte `position` of `row` land in the file as `stored`.
unsigned char NameByteStoredAs(unsigned char stored, int row, int position) {
    using namespace scramble;
    // Inverts the shift that the layout test below expects of the writer: stored = name byte +
    // base + row step + position step, modulo 256. The difference may be negative, and the cast to
    // unsigned char wraps it back into 0..255.
    return static_cast<unsigned char>(stored - kNameBase - row * kNameRowStep -
                                      position * kNamePositionStep);
}

// Names that hold every byte value in turn, with the zero byte at a different place in
// every row (row 0 an empty name), so that bytes behind the zero are exercised as well.
ScoreTable TableWithNameBytesFrom(int firstByte) {
    // Each row takes 19 running values plus its zero byte, so one table uses up 190 values.
    // Starting from 0 gives 0..189; starting from 190 gives 190..255 and then 0..123, which is why
    // the round trip uses just these two starts to see all 256.
    ScoreTable table;
    int next = firstByte;
    for (int r = 0; r < kRows; ++r) {
        // Row 0 gets its zero at byte 0, row 1 at byte 2, and so on up to byte 18 in row 9. The
        // running value does not advance at that place, so no value is skipped.
        const int zeroAt = (r * 2) % kNameBytes;
        for (int j = 0; j < kNameBytes; ++j)
            table.names[r][j] = static_cast<unsigned char>(j == zeroAt ? 0 : next++ % 256);
    }
    // Covers the largest score that can be stored, a thousands part of two digits, scores of one
    // to five digits and zero.
    table.scores = {kMaxScore, 80999, 12345, 10000, 999, 100, 42, 7, 1, 0};
    return table;
}

// The golden file at the end is compared with exactly this table, so a change to any name, stray
// byte or score here also needs a new fixture.
ScoreTable SampleTable() {
    ScoreTable table;
    // The names include a byte above 127, an empty name, and leading and trailing blanks, so
    // trimming or a signed-char mistake would show up.
    const char* names[kRows] = {"Pomppu-Pekka", "H\xE4nninen", "",  "Zorro", "x",
                                "Ville Vauhti", "  spaced  ",  "A", "B",     "Loikka-Liisa"};
    for (int r = 0; r < kRows; ++r)
        table.names[r] = NameOf(names[r]);
    // "Zorro" ends at byte 5, so byte 10 lies in the part that a C string would never show. It
    // must still survive saving and loading.
    table.names[3][10] = 0xFF; // a byte behind the zero byte
    table.scores = {23456, 10000, 5432, 999, 800, 375, 100, 42, 7, 0};
    return table;
}

// Spells out the settings lines without calling the writer. A nonzero flag becomes 1, and each
// value is followed by a blank.
std::string SettingsTail(const GameSettings& s) {
    return kFlagLine + (s.AikarajaPaalla ? "1" : "0") +
           " \n\rAikaraja: " + std::to_string(s.Aikaraja) +
           " \n\rAikarajan bonus: " + std::to_string(s.AikarajanBonus) +
           " \n\rTaso: " + std::to_string(s.Taso) + " ";
}

// The reader fills both parts in place, so they are kept together to be compared after one call.
struct Parsed {
    ScoreTable table;
    GameSettings settings;
};

// The settings start from the presets because the reader leaves a setting untouched when its line
// is missing or unreadable. Passing presets that differ from the file's values shows which ones
// were really read.
Parsed Parse(const std::string& bytes, GameSettings presets = asetukset::kAlussa) {
    Parsed parsed{{}, presets};
    // Garbage in the table beforehand, so that nothing the reader leaves alone goes unnoticed.
    for (auto& name : parsed.table.names)
        name.fill(0xAB);
    // No expected score in these tests equals -777, so a row the reader skipped cannot pass for
    // one it set to 0.
    parsed.table.scores.fill(-777);
    ParseScoreFile(bytes, parsed.table, parsed.settings);
    return parsed;
}

// Cuts the settings lines off, leaving 10 rows of 32 bytes. Tests add their own tail or none.
std::string RowsOf(const ScoreTable& table) {
    return WriteScoreFile(table, {}).substr(0, kRows * kRowBytes);
}

} // namespace

// ---- The table of the four settings ---------------------------------------------------------

// The one place where the tests write the table's numbers out: every other test reads them
// from the table.
TEST(SettingsTable, KeysStartValuesDefaultsAndRangesInFileOrder) {
    using asetukset::Asetus;
    // The rows are in file order, which is also the order of the fields in GameSettings. The
    // reader goes through the keys in this order, so swapping two rows would change the file
    // format.
    const struct {
        std::int32_t GameSettings::*field;
        std::string_view key;
        std::int32_t atStart, byDefault, lowest, highest, largeStep;
        bool flag;
    } expected[] = {
        {&GameSettings::AikarajaPaalla, "Aikaraja p\xE4\xE4ll\xE4:", 0, 0, 0, 1, 0, true},
        {&GameSettings::Aikaraja, "Aikaraja:", 240, 60, 0, 600, 30, false},
        {&GameSettings::AikarajanBonus, "Aikarajan bonus:", 0, 3, 0, 60, 5, false},
        {&GameSettings::Taso, "Taso:", 0, 60, 15, 250, 15, false},
    };
    // This has to stop the test, since the loop below indexes both tables with the same i.
    ASSERT_EQ(std::size(expected), asetukset::kAsetukset.size());
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Asetus& a = asetukset::kAsetukset[i];
        const auto& e = expected[i];
        SCOPED_TRACE(std::string(e.key));
        EXPECT_TRUE(a.kentta == e.field);
        EXPECT_EQ(a.avain, e.key);
        EXPECT_EQ(a.alussa, e.atStart);
        EXPECT_EQ(a.oletus, e.byDefault);
        EXPECT_EQ(a.alin, e.lowest);
        EXPECT_EQ(a.ylin, e.highest);
        EXPECT_EQ(a.isoAskel, e.largeStep);
        EXPECT_EQ(a.lippu, e.flag);
    }
    EXPECT_EQ(asetukset::kAlussa, (GameSettings{0, 240, 0, 0}));
    EXPECT_EQ(asetukset::kOletukset, (GameSettings{0, 60, 3, 60}));
    // Compares addresses, not values: the named settings must be the rows of the table themselves,
    // so that a change to a row is seen through both.
    EXPECT_TRUE(&asetukset::kAikarajaPaalla == &asetukset::kAsetukset[0]);
    EXPECT_TRUE(&asetukset::kTaso == &asetukset::kAsetukset[3]);
}

// Every row, each alone: two settings that differ in it are unequal (a changed setting gets
// saved when the settings window closes), a game that changed it brings it into the merge
// of two games' saves, and the file carries it.
TEST(SettingsTable, EachRowIsComparedMergedAndSaved) {
    const GameSettings saved = asetukset::kOletukset;
    // With the defaults {0, 60, 3, 60} this becomes {10, 70, 13, 70}, so a value taken from the
    // wrong side of the merge is recognisable.
    GameSettings onDisk = saved; // what another game saved: differs in every row
    for (const asetukset::Asetus& a : asetukset::kAsetukset)
        onDisk.*a.kentta += 10;
    for (const asetukset::Asetus& a : asetukset::kAsetukset) {
        SCOPED_TRACE(std::string(a.avain));
        GameSettings own = saved;
        // The new value differs both from the saved one and from the one on disk. For the bonus,
        // own is 0 while saved is 3 and the disk has 13.
        own.*a.kentta = saved.*a.kentta == 0 ? 1 : 0; // a flag's values too
        EXPECT_FALSE(own == saved);
        EXPECT_TRUE(own != saved);

        // Only the row this game changed is taken from it; the others keep what the other game
        // saved. For the bonus row the merge is {10, 70, 0, 70}.
        GameSettings expected = onDisk;
        expected.*a.kentta = own.*a.kentta;
        const GameSettings merged = yhdistys::YhdistaAsetukset(onDisk, own, saved);
        EXPECT_EQ(merged.*a.kentta, own.*a.kentta);
        EXPECT_EQ(merged, expected);

        ScoreTable table;
        // Starting from the other game's values makes a row that the file does not carry stay 10
        // too high and fail the comparison.
        GameSettings read = onDisk;
        ParseScoreFile(WriteScoreFile(ScoreTable{}, own), table, read);
        EXPECT_EQ(read.*a.kentta, own.*a.kentta);
        EXPECT_EQ(read, own);
    }
}

// ---- Defaults -------------------------------------------------------------------------------

TEST(ScoreDefaults, SettingsScoresAndDrawnNicknames) {
    // Ten different draws, one for each row, including both ends of the range, 0 and 19. An
    // eleventh draw would make at() throw.
    const std::vector<int> draws = {3, 0, 19, 18, 1, 7, 12, 5, 17, 2};
    std::size_t calls = 0;
    // Checks the bound it is asked for: the draw must be over the 20 nicknames, giving an index
    // from 0 to 19.
    auto fakeDraw = [&](int n) {
        EXPECT_EQ(n, 20);
        return draws.at(calls++);
    };
    ScoreTable table = SampleTable();
    // Each field differs from its default, so none can pass by having been left alone.
    GameSettings settings{1, 240, 9, 9};

    ApplyDefaults(table, settings, fakeDraw);

    EXPECT_EQ(calls, 10u);
    EXPECT_EQ(settings, asetukset::kOletukset);
    // The scores fall by 85 a row: 800 - 9 * 85 = 35 in the last one.
    const std::array<std::int32_t, kRows> scores = {800, 715, 630, 545, 460,
                                                    375, 290, 205, 120, 35};
    EXPECT_EQ(table.scores, scores);
    for (int r = 0; r < kRows; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const std::string_view nick = kNicknames[draws[r]];
        // The expected buffer is filled with blanks, then the nickname, then a zero byte right
        // behind it. The blanks behind the zero remain, so comparing only the C strings would miss
        // part of the layout.
        NameBuffer expected;
        expected.fill(' ');
        std::copy(nick.begin(), nick.end(), expected.begin());
        expected[nick.size()] = 0;
        EXPECT_EQ(table.names[r], expected);
        EXPECT_EQ(nick.substr(0, 3), "...");
    }
}

TEST(ScoreDefaults, DrawsOutsideTheRangeAreWrappedIntoIt) {
    // The negative draw matters most: -1 % 20 is -1 in C++, so a plain remainder would index
    // before the table. The wrap has to give 19.
    const std::vector<int> draws = {20, -1, 41, 0, 0, 0, 0, 0, 0, 0};
    std::size_t calls = 0;
    ScoreTable table;
    GameSettings settings;
    ApplyDefaults(table, settings, [&](int) { return draws.at(calls++); });
    // Row 3 drew 0 itself, so equal buffers show that 20 wrapped to 0.
    EXPECT_EQ(table.names[0], table.names[3]); // 20 -> 0
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(table.names[1].data())),
              std::string(kNicknames[19])); // -1 -> 19
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(table.names[2].data())),
              std::string(kNicknames[1])); // 41 -> 1
}

// ---- Layout of the bytes --------------------------------------------------------------------

TEST(ScoreWrite, RowsAndSettingsLinesAreLaidOutByteForByte) {
    using namespace scramble;
    // Row 0 starts with a zero byte, and the running values pass through 0..189, so many of the
    // shifted bytes go over 255 and the wrap is checked as well.
    const ScoreTable table = TableWithNameBytesFrom(0);
    const GameSettings settings{1, 240, -5, 123456};
    const std::string bytes = WriteScoreFile(table, settings);

    const std::string tail =
        "\n\rAikaraja p\xE4\xE4ll\xE4: 1 \n\rAikaraja: 240 \n\rAikarajan bonus: -5 "
        "\n\rTaso: 123456 ";
    ASSERT_EQ(bytes.size(), kRows * kRowBytes + tail.size());
    EXPECT_EQ(bytes.substr(kRows * kRowBytes), tail);

    for (int r = 0; r < kRows; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const std::string row = bytes.substr(r * kRowBytes, kRowBytes);
        for (int j = 0; j < kNameBytes; ++j) {
            // The cast comes first because char may be signed; without it a byte above 127 would
            // compare as a negative number.
            EXPECT_EQ(static_cast<unsigned char>(row[j]),
                      (table.names[r][j] + kNameBase + r * kNameRowStep + j * kNamePositionStep) %
                          256);
        }
        // The score is split into the count of whole thousands and three decimal digits. In row 2,
        // 12345 gives 12, 3, 4 and 5, each added to its own base plus the shift for row 2. The
        // thousands part is one character even when it is above 9.
        const int s = table.scores[r];
        const int shift = r * kDigitRowStep;
        const std::string expectedScorePart = {' ',
                                               char(kThousandsBase + s / 1000 + shift),
                                               ' ',
                                               ' ',
                                               char(kHundredsBase + s % 1000 / 100 + shift),
                                               ' ',
                                               ' ',
                                               char(kTensBase + s % 100 / 10 + shift),
                                               ' ',
                                               ' ',
                                               char(kUnitsBase + s % 10 + shift),
                                               ' '};
        EXPECT_EQ(row.substr(kNameBytes), expectedScorePart);
    }
}

// The reader skips white space around the score characters, so a character that came out as a
// blank or a control code would be lost and the rest misread. A code above 127 is read as
// negative. The bounds 33 and 126 exclude both.
TEST(ScoreWrite, ScoreCharactersArePrintableInEveryRow) {
    const std::vector<std::int32_t> scores = {0, 9, 99, 999, 9999, 80999, kMaxScore, 45678};
    for (std::int32_t s : scores) {
        ScoreTable table;
        table.scores.fill(s);
        const std::string bytes = WriteScoreFile(table, {});
        for (int r = 0; r < kRows; ++r) {
            // The name takes bytes 0 to 19 and the score part starts with a blank at 20, which
            // puts its four characters at 21, 24, 27 and 30.
            for (int position : {21, 24, 27, 30}) {
                const auto code = static_cast<unsigned char>(bytes[r * kRowBytes + position]);
                EXPECT_GE(code, 33) << "score " << s << " row " << r << " byte " << position;
                EXPECT_LE(code, 126) << "score " << s << " row " << r << " byte " << position;
            }
        }
    }
}

TEST(ScoreWrite, FlagIsWrittenAsOneOrZero) {
    // The flag counts as set when it is nonzero, so 2, -1 and INT_MIN are all written as '1' and
    // come back as 1, not as the number that was saved.
    const struct {
        std::int32_t flag;
        char written;
        std::int32_t readBack;
    } cases[] = {{0, '0', 0}, {1, '1', 1}, {2, '1', 1}, {-1, '1', 1}, {INT_MIN, '1', 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("flag " + std::to_string(c.flag));
        const std::string bytes = WriteScoreFile({}, {c.flag, 1, 2, 3});
        const auto at = bytes.find(kFlagLine);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(bytes[at + kFlagLine.size()], c.written);
        // Presets of 7 differ from all the expected values, so each one must have come from the
        // file.
        EXPECT_EQ(Parse(bytes, {7, 7, 7, 7}).settings, (GameSettings{c.readBack, 1, 2, 3}));
    }
}

// A score is stored in four characters with a limited thousands part. One above kMaxScore is saved
// as kMaxScore and a negative one as 0, so that neither turns into characters the reader would
// misinterpret.
TEST(ScoreWrite, ScoresOutsideTheCarryableRangeAreClamped) {
    const struct {
        std::int32_t saved;
        std::int32_t readBack;
    } cases[] = {{kMaxScore, kMaxScore}, {kMaxScore + 1, kMaxScore},
                 {INT_MAX, kMaxScore},   {-1, 0},
                 {INT_MIN, 0},           {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("score " + std::to_string(c.saved));
        // Tried in each row because the characters are shifted further with every row.
        for (int r = 0; r < kRows; ++r) {
            ScoreTable table;
            table.scores[r] = c.saved;
            EXPECT_EQ(Parse(WriteScoreFile(table, {})).table.scores[r], c.readBack) << "row " << r;
        }
    }
}

// ---- Round trips ----------------------------------------------------------------------------

TEST(ScoreRoundTrip, EveryNameByteScoreAndSettingComesBack) {
    std::set<int> byteValuesSeen;
    const GameSettings settings{1, 240, -5, 123456};
    for (int firstByte : {0, 190}) {
        SCOPED_TRACE("names from byte " + std::to_string(firstByte));
        const ScoreTable table = TableWithNameBytesFrom(firstByte);
        for (const auto& name : table.names)
            byteValuesSeen.insert(name.begin(), name.end());

        const Parsed parsed = Parse(WriteScoreFile(table, settings), {0, 1, 2, 3});
        EXPECT_EQ(parsed.table.names, table.names);
        EXPECT_EQ(parsed.table.scores, table.scores);
        EXPECT_EQ(parsed.settings, settings);
    }
    EXPECT_EQ(byteValuesSeen.size(), 256u); // the two tables together hold every byte value
}

TEST(ScoreRoundTrip, ExtremeSettingsComeBack) {
    // INT_MIN is the delicate value: its digits without the sign do not fit in an int, so a reader
    // that parsed the digits into an int and then negated would overflow.
    const GameSettings cases[] = {
        {0, 0, 0, 0}, {1, INT_MAX, INT_MIN, -1}, {1, -60, 99999, 0}, {0, INT_MIN, 1, INT_MAX}};
    for (const auto& settings : cases) {
        SCOPED_TRACE(SettingsTail(settings));
        EXPECT_EQ(Parse(WriteScoreFile(SampleTable(), settings), {5, 5, 5, 5}).settings, settings);
    }
}

TEST(ScoreRoundTrip, EmptyNameStaysEmpty) {
    ScoreTable table = SampleTable();
    table.names[4] = NameOf("");
    // The name is empty because its first byte is zero, yet the byte behind it is kept; the
    // whole-buffer comparison below depends on that.
    table.names[4][7] = 'q';
    const Parsed parsed = Parse(WriteScoreFile(table, {}));
    EXPECT_EQ(parsed.table.names[4][0], 0);
    EXPECT_EQ(parsed.table.names[4], table.names[4]);
}

// Behind the units character the reader must not skip into the next row's name, whatever
// white-space code a shifted name byte becomes.
TEST(ScoreRoundTrip, NameBytesStoredAsWhiteSpaceStayInTheirRow) {
    // These are the six codes that count as white space in the C locale.
    const unsigned char whiteSpaceCodes[] = {9, 10, 11, 12, 13, 32};
    for (unsigned char white : whiteSpaceCodes) {
        SCOPED_TRACE("stored as " + std::to_string(white));
        ScoreTable table = SampleTable();
        // Starts at row 1, since only a name that follows another row's score could be eaten by a
        // skip that goes on too long.
        for (int r = 1; r < kRows; ++r) {
            for (int j = 0; j < kNameBytes - 1; ++j)
                table.names[r][j] = NameByteStoredAs(white, r, j);
            // The last byte stays zero because the reader forces a zero there when a name has
            // none, and the table would then not come back equal.
            table.names[r][kNameBytes - 1] = 0;
        }
        const std::string bytes = WriteScoreFile(table, {1, 2, 3, 4});
        // Checks the setup: the first byte after row 0 really is the white-space code, so the test
        // does exercise the row boundary.
        ASSERT_EQ(static_cast<unsigned char>(bytes[kRowBytes]), white);

        const Parsed parsed = Parse(bytes);
        EXPECT_EQ(parsed.table, table);
        EXPECT_EQ(parsed.settings, (GameSettings{1, 2, 3, 4}));
    }
}

// ---- Files that end early or were edited ----------------------------------------------------

TEST(ScoreParse, FileCutAfterTheRowsKeepsThePresetSettings) {
    const ScoreTable table = SampleTable();
    // The saved settings differ from both presets below, so none of them can appear unless the
    // reader looked beyond the cut.
    const std::string bytes = WriteScoreFile(table, {1, 99, 7, 33}).substr(0, kRows * kRowBytes);
    for (GameSettings presets : {asetukset::kAlussa, GameSettings{1, 2, 3, 4}}) {
        const Parsed parsed = Parse(bytes, presets);
        EXPECT_EQ(parsed.table, table);
        EXPECT_EQ(parsed.settings, presets);
    }
}

TEST(ScoreParse, MissingFlagLineLeavesEverySettingAsItWas) {
    const ScoreTable table = SampleTable();
    std::string bytes = WriteScoreFile(table, {1, 99, 7, 33});
    const auto flagLine = bytes.find(kFlagLine);
    // The colon directly after the word tells this key from the flag's, which goes on with a blank
    // and another word.
    const auto limitLine = bytes.find("\n\rAikaraja:");
    ASSERT_NE(flagLine, std::string::npos);
    ASSERT_NE(limitLine, std::string::npos);
    bytes.erase(flagLine, limitLine - flagLine);

    const Parsed parsed = Parse(bytes, asetukset::kAlussa);
    EXPECT_EQ(parsed.table, table);
    // The limit, bonus and Taso lines are still in the file but are not read either: the reader
    // expects the keys in order and stops at the first that does not match.
    EXPECT_EQ(parsed.settings, asetukset::kAlussa);
}

TEST(ScoreParse, HandEditedSettingsLines) {
    const std::string f = "Aikaraja p\xE4\xE4ll\xE4:";
    // The presets differ from the values in the tails, so in each expected result 5, 240, 6 and 7
    // mark a setting that was not read.
    const GameSettings presets{5, 240, 6, 7};
    // Numbers follow the rules of scanf's %i: 0x3C is 60, 010 is octal 8, and -010 is -8, while
    // values out of range stick at the int limits. A stray character left by a number blocks the
    // next key: "08" reads 0 and leaves the 8, so the bonus and Taso keep their presets 6 and 7
    // although their lines are intact.
    const struct {
        const char* what;
        std::string tail;
        GameSettings expected;
    } cases[] = {
        {"as saved",
         "\n\r" + f + " 1 \n\rAikaraja: 90 \n\rAikarajan bonus: 2 \n\rTaso: 45 ",
         {1, 90, 2, 45}},
        {"line ends swapped and doubled",
         "\r\n" + f + " 0 \r\n\r\nAikaraja: 90 \r\nAikarajan bonus: 2 \n\n\nTaso: 45",
         {0, 90, 2, 45}},
        {"white-space runs and none at all",
         "\t " + f + "\t\t1\vAikaraja:90 \f Aikarajan \t\n bonus:2Taso:45",
         {1, 90, 2, 45}},
        {"hexadecimal and octal",
         "\n\r" + f +
             " 0x1 \n\rAikaraja: 0x3C \n\rAikarajan bonus: "
             "010 \n\rTaso: 0X1f ",
         {1, 60, 8, 31}},
        {"signs",
         "\n\r" + f + " -1 \n\rAikaraja: +12 \n\rAikarajan bonus: -0x10 \n\rTaso: -010 ",
         {-1, 12, -16, -8}},
        {"leading zeros",
         "\n\r" + f + " 00 \n\rAikaraja: 0 \n\rAikarajan bonus: 007 \n\rTaso: 0 ",
         {0, 0, 7, 0}},
        {"limits",
         "\n\r" + f + " 1 \n\rAikaraja: 2147483647 \n\rAikarajan bonus: -2147483648 ",
         {1, INT_MAX, INT_MIN, 7}},
        {"overflow saturates",
         "\n\r" + f +
             " 18446744073709551621 \n\rAikaraja: -2147483649 \n\rAikarajan bonus: "
             "0xFFFFFFFF \n\rTaso: -0x80000001 ",
         {INT_MAX, INT_MIN, INT_MAX, INT_MIN}},
        {"8 is no octal digit: the read stops before it",
         "\n\r" + f + " 1 \n\rAikaraja: 08 \n\rAikarajan bonus: 2 \n\rTaso: 45 ",
         {1, 0, 6, 7}},
        {"0x without a hexadecimal digit reads 0 and stops at the x",
         "\n\r" + f + " 1 \n\rAikaraja: 0xg \n\rAikarajan bonus: 2 ",
         {1, 0, 6, 7}},
        {"0x at the very end", "\n\r" + f + " 1 \n\rAikaraja: 0x", {1, 0, 6, 7}},
        {"a sign without a digit",
         "\n\r" + f + " 1 \n\rAikaraja: - 5 \n\rAikarajan bonus: 2 ",
         {1, 240, 6, 7}},
        // %i skips the white space before it, so the next line is read from its key.
        {"no value", "\n\r" + f + " \n\rAikaraja: 90 ", {5, 90, 6, 7}},
        {"key in UTF-8",
         "\n\rAikaraja p\xC3\xA4\xC3\xA4ll\xC3\xA4: 1 \n\rAikaraja: 90 ",
         {5, 240, 6, 7}},
        {"letter case differs",
         "\n\r" + f +
             " 1 \n\rAikaraja: 90 \n\rAikarajan Bonus: 2 "
             "\n\rTaso: 45 ",
         {1, 90, 6, 7}},
        {"value cut inside", "\n\r" + f + " 1 \n\rAikaraja: 12", {1, 12, 6, 7}},
        {"nothing after the rows", "", {5, 240, 6, 7}},
    };
    const std::string rows = RowsOf(SampleTable());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The tail follows directly on the 320 bytes of the rows, so a broken settings line must
        // not disturb the table either.
        const Parsed parsed = Parse(rows + c.tail, presets);
        EXPECT_EQ(parsed.settings, c.expected);
        EXPECT_EQ(parsed.table, SampleTable());
    }
}

// Tries each possible length, from the empty file to the whole one. Whatever the cut, names must
// be terminated, scores must be whole or 0, and each setting must be either the saved value or the
// preset.
TEST(ScoreParse, EveryCutOffLengthGivesTerminatedNamesAndDefinedScores) {
    const ScoreTable table = TableWithNameBytesFrom(7);
    const GameSettings saved{1, 7, 3, 9}; // one digit each, so a cut never shortens a number
    const GameSettings presets = asetukset::kAlussa;
    const std::string full = WriteScoreFile(table, saved);
    // The byte just behind each value: a setting is read once its digit is in.
    std::vector<std::size_t> settingEnds;
    // The key is colon, blank, digit, blank, so adding 3 gives the length at which the digit is
    // just included. The search starts behind the rows because scrambled name bytes could look
    // like a key.
    for (const char* key : {": 1 ", ": 7 ", ": 3 ", ": 9 "})
        settingEnds.push_back(full.find(key, kRows * kRowBytes) + 3);

    for (std::size_t length = 0; length <= full.size(); ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        const Parsed parsed = Parse(full.substr(0, length), presets);
        for (int r = 0; r < kRows; ++r) {
            const std::size_t rowStart = r * kRowBytes;
            NameBuffer expectedName{};
            for (int j = 0; j < kNameBytes; ++j) {
                // Bytes beyond the cut must be zero, not the 0xAB that was there before. This also
                // terminates a name whose own zero byte was cut off.
                if (rowStart + j < length)
                    expectedName[j] = table.names[r][j];
            }
            // The units character is at byte 30 of the row, so 31 bytes are enough and the closing
            // blank may be missing. With fewer, the score is 0 and not a part of the number, such
            // as its thousands alone.
            const bool scoreComplete = length >= rowStart + kRowBytes - 1;
            ASSERT_TRUE(HasZeroByte(parsed.table.names[r])) << "row " << r;
            EXPECT_EQ(parsed.table.names[r], expectedName) << "row " << r;
            EXPECT_EQ(parsed.table.scores[r], scoreComplete ? table.scores[r] : 0) << "row " << r;
        }
        const GameSettings expected{
            length >= settingEnds[0] ? saved.AikarajaPaalla : presets.AikarajaPaalla,
            length >= settingEnds[1] ? saved.Aikaraja : presets.Aikaraja,
            length >= settingEnds[2] ? saved.AikarajanBonus : presets.AikarajanBonus,
            length >= settingEnds[3] ? saved.Taso : presets.Taso};
        EXPECT_EQ(parsed.settings, expected);
    }
}

TEST(ScoreParse, NameWithoutZeroByteGetsOneAtItsEnd) {
    std::string bytes = RowsOf(SampleTable());
    // All 20 bytes of this row's name decode to 'A'. The reader keeps the first 19 and overwrites
    // the last with zero, while the row's score stays as it was.
    const int row = 3;
    for (int j = 0; j < kNameBytes; ++j)
        bytes[row * kRowBytes + j] =
            static_cast<char>((static_cast<unsigned char>('A') + scramble::kNameBase +
                               row * scramble::kNameRowStep + j * scramble::kNamePositionStep) %
                              256);

    const Parsed parsed = Parse(bytes);
    NameBuffer expected;
    expected.fill('A');
    expected.back() = 0;
    EXPECT_EQ(parsed.table.names[row], expected);
    EXPECT_EQ(parsed.table.scores[row], SampleTable().scores[row]);
}

TEST(ScoreParse, DamagedScoreCharactersGiveDefinedNumbers) {
    // The reader subtracts the base and takes the result as it is, without clamping. '"' is one
    // above '!', so it adds 1000. 0xFF is read as -1, which is 34 below the base of 33 and gives
    // -34000. '`' is one below 'a' and gives -1.
    const struct {
        const char* what;
        int position; // within row 0
        unsigned char byte;
        std::int32_t score;
    } cases[] = {
        // Score 0 in row 0 is stored as '!', 'G', '4', 'a'.
        {"thousands one above its base", 21, '"', 1000},
        {"code above 127 counts as negative", 21, 0xFF, 1000 * (-1 - scramble::kThousandsBase)},
        {"units below its base", 30, '`', -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScoreTable table;
        std::string bytes = WriteScoreFile(table, {});
        // Confirms the characters of a zero score in row 0 first, as the cases below are worked
        // out from them.
        ASSERT_EQ(bytes.substr(20, 12), " !  G  4  a ");
        bytes[c.position] = static_cast<char>(c.byte);
        EXPECT_EQ(Parse(bytes).table.scores[0], c.score);
    }
}

TEST(ScoreParse, ExtraWhiteSpaceAroundScoreCharactersIsSkipped) {
    // A hand edit that pads the score characters of row 0; the rows after it move along, so
    // only row 0 is looked at.
    ScoreTable table;
    table.scores[0] = 1234;
    const std::string saved = WriteScoreFile(table, {});
    std::string bytes = saved.substr(0, kNameBytes);
    // Only the space around the four characters changes; the name before them is still exactly 20
    // bytes, since names are taken by position and not by separators.
    bytes +=
        std::string("\t\t") + saved[21] + "\n\n " + saved[24] + "\r" + saved[27] + " " + saved[30];
    const Parsed parsed = Parse(bytes);
    EXPECT_EQ(parsed.table.scores[0], 1234);
    EXPECT_EQ(parsed.table.names[0], table.names[0]);
}

// ---- Golden file ----------------------------------------------------------------------------

TEST(ScoreGolden, SavedFileMatchesTheFixtureByteForByte) {
    // Binary mode is needed because the settings lines contain \n and \r, which a text-mode stream
    // may translate on Windows. The stream-buffer iterators below likewise pass white space on
    // unchanged.
    std::ifstream in(std::string(POMPPELI_TEST_DATA_DIR) + "/golden.scr", std::ios::binary);
    ASSERT_TRUE(in) << "missing fixture golden.scr";
    const std::string golden{std::istreambuf_iterator<char>(in), {}};

    const ScoreTable table = SampleTable();
    const GameSettings settings{1, 240, 3, -60};
    // Writing and reading are both checked against the fixture. A matching change to the two would
    // still pass the round trips, but not this.
    EXPECT_EQ(WriteScoreFile(table, settings), golden);
    const Parsed parsed = Parse(golden);
    EXPECT_EQ(parsed.table, table);
    EXPECT_EQ(parsed.settings, settings);
}

// What a game writes, and only that, holds its rows as written; whatever else fills a file's
// first 320 bytes does not.
TEST(ScoreRowsAsWritten, OnlyTheGamesOwnRowsAre) {
    const std::string written = WriteScoreFile(SampleTable(), asetukset::kAlussa);
    const std::string extremes =
        WriteScoreFile(TableWithNameBytesFrom(0), asetukset::kAlussa); // every name byte
    std::string randomBytes(400, '\0');
    // A fixed start value gives the same bytes on each run. The unsigned arithmetic wraps by
    // definition, and the top byte is used because the low bits of such a generator repeat
    // quickly.
    std::uint32_t state = 12345;
    for (char& byte : randomBytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    std::string blankMissing = written;
    // Byte 3 of the score part is one of the two blanks between the thousands and the hundreds.
    // The reader would skip white space here, but this check wants exactly the blank.
    blankMissing[9 * kRowBytes + kNameBytes + 3] = 'x';
    std::string digitOutOfRange = written;
    // Adding 10 to the base for row 4 is one more than the digit 9 may give, so the character is
    // just out of range for the hundreds.
    digitOutOfRange[4 * kRowBytes + kNameBytes + 4] =
        static_cast<char>(scramble::kHundredsBase + 4 * scramble::kDigitRowStep + 10);
    std::string digitBelowRange = written;
    // In row 0 the shift is 0, so base - 1 would stand for the digit -1.
    digitBelowRange[kNameBytes + 10] = static_cast<char>(scramble::kUnitsBase - 1);
    const struct {
        const char* what;
        std::string bytes;
        bool asWritten;
    } cases[] = {
        {"a written file", written, true},
        {"the rows alone", written.substr(0, kRows * kRowBytes), true},
        {"every name byte and the largest score", extremes, true},
        {"400 random bytes", randomBytes, false},
        {"387 zero bytes", std::string(387, '\0'), false},
        {"cut inside its last row", written.substr(0, kRows * kRowBytes - 1), false},
        {"a blank turned into another byte", blankMissing, false},
        {"a digit above its row's range", digitOutOfRange, false},
        {"a digit below its row's range", digitBelowRange, false},
        {"a file of blanks", std::string(400, ' '), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowsAsWritten(c.bytes), c.asWritten) << c.what;
}
