// SPDX-License-Identifier: MIT
// The bytes of the score file "Pomppeli.scr": the top-ten table and the four single-game
// settings, turned into bytes and back. Pure functions, no file access.
//
// Layout: ten rows of 32 bytes (20 scrambled name bytes, then the four score characters
// each written as blank, character, blank), then four settings lines, each made of the
// bytes 10 and 13, the key, a blank, the value and a blank. No line end follows the last.
// The keys, their order and the defaults are in asetukset::kAsetukset.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace score {

constexpr int kRows = 10;
constexpr int kNameBytes = 20;
constexpr int kRowBytes = 32;

using NameBuffer = std::array<unsigned char, kNameBytes>;

struct ScoreTable {
    std::array<NameBuffer, kRows> names{}; // row 0 = best
    std::array<std::int32_t, kRows> scores{};
};

bool operator==(const ScoreTable& a, const ScoreTable& b);
bool operator!=(const ScoreTable& a, const ScoreTable& b);

// The four single-game settings, the file's last four lines (asetukset::kAsetukset has each
// one's key, defaults and range).
struct GameSettings {
    std::int32_t AikarajaPaalla = 0;
    std::int32_t Aikaraja = 0;
    std::int32_t AikarajanBonus = 0;
    std::int32_t Taso = 0;
};

// Setting by setting, over the rows of asetukset::kAsetukset.
bool operator==(const GameSettings& a, const GameSettings& b);
bool operator!=(const GameSettings& a, const GameSettings& b);

// The scramble. Name byte j of row r is stored as
//   (byte + kNameBase + r * kNameRowStep + j * kNamePositionStep) mod 256.
// Score digit v at a position with base B in row r is stored as the character B + v + r *
// kDigitRowStep.
namespace scramble {
constexpr int kNameBase = 0x5A;
constexpr int kNameRowStep = 7;
constexpr int kNamePositionStep = 13;

constexpr int kThousandsBase = 33;
constexpr int kHundredsBase = 71;
constexpr int kTensBase = 52;
constexpr int kUnitsBase = 97;
constexpr int kDigitRowStep = 1;

// Every score character must stay printable (33..126): never white space, never above 127.
constexpr int kLowestCode = 33;
constexpr int kHighestCode = 126;
} // namespace scramble

// The largest thousands part that the thousands character can carry in every row.
constexpr int kMaxThousands =
    scramble::kHighestCode - scramble::kThousandsBase - (kRows - 1) * scramble::kDigitRowStep;
// Scores are saved clamped to 0 ... kMaxScore.
constexpr std::int32_t kMaxScore = kMaxThousands * 1000 + 999;

// Bytes of a file -> table and settings.
//
// The table is overwritten completely:
//  - Name bytes are taken raw, 20 per row, so every name byte of a row goes to its name.
//    A name byte that lies past the end of the bytes is 0: a row cut inside its name keeps
//    the bytes read and zeros behind them, a row not reached at all has an empty name.
//  - A name read whole without a zero byte gets 0 as its last byte, so every name ends with
//    a zero byte within its 20 bytes.
//  - The four score characters are read like the formatted read " %c ": white space before a
//    character is skipped, as is the run behind the thousands, hundreds and tens characters;
//    behind the units character at most one white-space byte is taken, so the next row's
//    name bytes are never swallowed. A character code above 127 counts as negative, as a
//    signed char would. A row whose four score characters are not all present gets score 0.
//
// Each setting is read like the formatted read "\n\r<key> %i ": every white-space character
// of that format matches any run of white space, also an empty one; the other key bytes must
// match exactly. A setting whose line does not match keeps its previous value, and the next
// setting is read from the first byte that did not match. %i reads an optional sign and then
// a hexadecimal number after "0x" or "0X", an octal number after a leading 0, or a decimal
// number; a value outside the 32-bit range saturates to INT32_MIN or INT32_MAX. "0x" with no
// hexadecimal digit behind it reads as the number 0 and leaves the "x" unread; a sign with no
// digit behind it is a mismatch that has used up the sign.
void ParseScoreFile(std::string_view bytes, ScoreTable& table, GameSettings& settings);

// True when the bytes begin with ten rows in the form that WriteScoreFile gives them: behind
// each row's 20 name bytes, four score characters each written as blank, character, blank,
// every character within the range of its position in that row. The name bytes may be any.
// A file that another program filled (random bytes, zero bytes) is not one.
bool RowsAsWritten(std::string_view bytes);

// Table and settings -> the exact bytes of the file. A negative score is saved as 0 and one
// above kMaxScore as kMaxScore. A flag is saved as "1" when non-zero and "0" when zero.
std::string WriteScoreFile(const ScoreTable& table, const GameSettings& settings);

// Default nicknames: "..." and a nickname, at most 19 bytes, plain ASCII. The last two
// entries repeat the first two.
constexpr int kNicknameCount = 20;
inline constexpr std::array<std::string_view, kNicknameCount> kNicknames = {
    "...Pomppu-Pekka", "...Hyppy-Heikki",  "...Kivikko-Kalle", "...Loikka-Liisa", "...Vauhti-Ville",
    "...Hurja-Hanna",  "...Iloinen Ilkka", "...Reipas Riikka", "...Sisu-Sanna",   "...Naksu-Niilo",
    "...Tuikku-Tiina", "...Kaiku-Kaisa",   "...Pirtsakka Pia", "...Hilpea Helmi", "...Jeppis-Jussi",
    "...Riemu-Raimo",  "...Sutjakka Sami", "...Vekkuli-Veera", "...Pomppu-Pekka", "...Hyppy-Heikki",
};

// The table and settings used when there is no file (the settings: asetukset::kOletukset).
// `draw(n)` is the program's random source, returning 0 ... n - 1; it is called once per row,
// rows 0 to 9 in order, with n = 20, and a result outside that range is wrapped into it.
void ApplyDefaults(ScoreTable& table, GameSettings& settings, const std::function<int(int)>& draw);

} // namespace score
