// SPDX-License-Identifier: MIT
#include "core/ScoreCodec.h"

#include "core/Asetukset.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace score {

namespace {

using namespace scramble;

// Checked at compile time so that ApplyDefaults can copy a nickname without a length test: at most
// 19 bytes leaves index 19 free for the zero. The last line holds the two repeats in place, so an
// even draw gives those two names twice as often as the others.
constexpr bool NicknamesFit() {
    for (std::string_view nick : kNicknames) {
        if (nick.size() > static_cast<std::size_t>(kNameBytes - 1) || nick.substr(0, 3) != "...")
            return false;
    }
    return kNicknames[18] == kNicknames[0] && kNicknames[19] == kNicknames[1];
}
static_assert(NicknamesFit(),
              "each nickname is \"...\" plus a name that leaves room for its zero byte");

// Testing the two extremes is enough: digit 0 in row 0 and the largest digit in the last row. For
// the thousands that is 33 + 84 + 9 = 126, exactly the highest code allowed, so there is no slack
// left.
constexpr bool DigitPositionFits(int base, int largestValue) {
    return base >= kLowestCode && base + largestValue + (kRows - 1) * kDigitRowStep <= kHighestCode;
}
static_assert(DigitPositionFits(kThousandsBase, kMaxThousands), "thousands codes out of range");
static_assert(DigitPositionFits(kHundredsBase, 9), "hundreds codes out of range");
static_assert(DigitPositionFits(kTensBase, 9), "tens codes out of range");
static_assert(DigitPositionFits(kUnitsBase, 9), "units codes out of range");
// The limit is 84 with the present constants. A kDigitRowStep of 2 would lower it to 126 - 33 - 18
// = 75 and stop the build here.
static_assert(kMaxThousands >= 80, "the file must carry scores of at least 80999");

// Both arrays share one index and stand in file order, most significant part first; reordering one
// alone would garble every score.
constexpr std::array<int, 4> kDigitBases = {kThousandsBase, kHundredsBase, kTensBase, kUnitsBase};
constexpr std::array<int, 4> kDigitWeights = {1000, 100, 10, 1};

bool IsWhiteSpace(unsigned char c) {
    return c == ' ' || (c >= 9 && c <= 13);
}

// The sum is formed as an int and the cast keeps its low eight bits. In row 9 at position 19, 'A'
// (65) becomes 65 + 90 + 63 + 247 = 465, stored as 209.
unsigned char ScrambleNameByte(unsigned char byte, int row, int position) {
    return static_cast<unsigned char>(byte + kNameBase + row * kNameRowStep +
                                      position * kNamePositionStep);
}

// Undoes ScrambleNameByte with the same row and position; a negative difference wraps back: 209 -
// 400 = -191 becomes 65.
unsigned char UnscrambleNameByte(unsigned char stored, int row, int position) {
    return static_cast<unsigned char>(stored - kNameBase - row * kNameRowStep -
                                      position * kNamePositionStep);
}

// A read position in the file's bytes with the matching rules of a formatted read.
class Cursor {
public:
    // Holds only a view, so the bytes must outlive the cursor.
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    // An empty result means the end of the bytes, which keeps it apart from a zero byte, a value
    // like any other here.
    std::optional<unsigned char> Peek() const {
        if (pos_ >= bytes_.size())
            return std::nullopt;
        return static_cast<unsigned char>(bytes_[pos_]);
    }

    std::optional<unsigned char> Take() {
        auto c = Peek();
        if (c)
            ++pos_;
        return c;
    }

    void SkipWhiteSpace() {
        while (Peek() && IsWhiteSpace(*Peek()))
            ++pos_;
    }

    void SkipOneWhiteSpace() {
        if (Peek() && IsWhiteSpace(*Peek()))
            ++pos_;
    }

    // Matches the literal part of a format: a white-space character matches any run of
    // white space, any other character must match the next byte. Stops at the first byte
    // that does not match.
    bool MatchLiteral(std::string_view format) {
        for (char f : format) {
            auto expected = static_cast<unsigned char>(f);
            if (IsWhiteSpace(expected)) {
                SkipWhiteSpace();
            } else if (Peek() == expected) {
                // At the end of the bytes Peek() is empty and equals no character, so a literal
                // fails there, while white space in the format still matches.
                ++pos_;
            } else {
                return false;
            }
        }
        return true;
    }

    // The %i conversion; saturates at the 32-bit limits.
    std::optional<std::int32_t> ReadInteger() {
        SkipWhiteSpace();
        bool negative = false;
        if (Peek() == '+' || Peek() == '-') {
            negative = (*Take() == '-');
        }
        // The sign is taken first, so "-0x10" reads as -16. After a leading 0 the base is 8: "010"
        // reads as 8, and "08" reads as 0 with the "8" left unread.
        const int base = TakeBasePrefix();
        constexpr std::uint64_t kCap = std::uint64_t{1} << 32;
        std::uint64_t magnitude = 0;
        bool anyDigit = false;
        while (auto digit = DigitValue(Peek(), base)) {
            ++pos_;
            anyDigit = true;
            // Capping at each digit keeps the product far below 64 bits however long the number
            // is. The cap lies above both 32-bit limits, so a capped value still saturates, and
            // the remaining digits are still consumed.
            magnitude = std::min(magnitude * base + *digit, kCap);
        }
        if (!anyDigit)
            return std::nullopt;
        if (negative) {
            constexpr std::uint64_t kLowestMagnitude = std::uint64_t{1} << 31;
            // Negated in 64 bits because the magnitude may be 2147483648, which a positive 32-bit
            // integer cannot hold.
            return static_cast<std::int32_t>(
                -static_cast<std::int64_t>(std::min(magnitude, kLowestMagnitude)));
        }
        constexpr std::uint64_t kHighest = (std::uint64_t{1} << 31) - 1;
        return static_cast<std::int32_t>(std::min(magnitude, kHighest));
    }

private:
    // Takes "0x" when a hexadecimal digit follows it; a lone leading 0 means octal and is
    // left in place as the number's first digit.
    int TakeBasePrefix() {
        if (Peek() != '0')
            return 10;
        const bool hexMark = pos_ + 2 < bytes_.size() &&
                             (bytes_[pos_ + 1] == 'x' || bytes_[pos_ + 1] == 'X') &&
                             DigitValue(static_cast<unsigned char>(bytes_[pos_ + 2]), 16);
        if (!hexMark)
            return 8;
        pos_ += 2;
        return 16;
    }

    static std::optional<int> DigitValue(std::optional<unsigned char> c, int base) {
        if (!c)
            return std::nullopt;
        // Starting at the base lets the one test below reject both a character that is no digit
        // and a digit too large for the base, such as '9' in octal.
        int value = base; // not a digit of any base
        if (*c >= '0' && *c <= '9')
            value = *c - '0';
        else if (*c >= 'a' && *c <= 'f')
            value = *c - 'a' + 10;
        else if (*c >= 'A' && *c <= 'F')
            value = *c - 'A' + 10;
        if (value >= base)
            return std::nullopt;
        return value;
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// The stored character code as the reader sees it: as a signed char.
int SignedCode(unsigned char c) {
    return c < 128 ? c : c - 256;
}

NameBuffer ReadName(Cursor& in, int row) {
    NameBuffer name{};
    // The loop must not stop at a zero byte: all 20 bytes have to be consumed for the score
    // characters to line up.
    for (int j = 0; j < kNameBytes; ++j) {
        auto stored = in.Take();
        if (!stored)
            break;
        name[j] = UnscrambleNameByte(*stored, row, j);
    }
    // Only a name with no zero at all loses its last byte.
    if (std::find(name.begin(), name.end(), 0) == name.end())
        name.back() = 0;
    return name;
}

// Subtracts each position's base and row shift, then weighs the digit. In row 1 the codes 46, 75,
// 57, 103 give 12, 3, 4, 5, hence 12345. Codes out of range are not refused here, so a damaged row
// can yield a negative score; RowsAsWritten is the separate check.
std::int32_t ReadScore(Cursor& in, int row) {
    std::int32_t score = 0;
    for (std::size_t k = 0; k < kDigitBases.size(); ++k) {
        in.SkipWhiteSpace();
        auto stored = in.Take();
        // The parts already summed are dropped, so a cut row never shows a partial score.
        if (!stored)
            return 0;
        const bool units = (k + 1 == kDigitBases.size());
        if (units)
            in.SkipOneWhiteSpace();
        else
            in.SkipWhiteSpace();
        score += kDigitWeights[k] * (SignedCode(*stored) - kDigitBases[k] - row * kDigitRowStep);
    }
    return score;
}

// Shared by ReadSetting and WriteSetting, so the line start that is written is also the format
// that is matched.
std::string LineStart(std::string_view key) {
    std::string start = "\n\r";
    start += key;
    start += ' ';
    return start;
}

// One formatted read "\n\r<key> %i "; the field changes only when the number was read.
void ReadSetting(Cursor& in, std::string_view key, std::int32_t& field) {
    if (!in.MatchLiteral(LineStart(key)))
        return;
    auto value = in.ReadInteger();
    if (!value)
        return;
    field = *value;
    in.SkipWhiteSpace();
}

// The thousands part is not limited to one decimal digit: 84999 splits into 84, 9, 9, 9. The
// output is always 12 bytes, which fills the row up to kRowBytes.
void WriteScore(std::string& out, std::int32_t score, int row) {
    const std::int32_t clamped = std::clamp<std::int32_t>(score, 0, kMaxScore);
    const std::array<int, 4> digits = {clamped / 1000, clamped % 1000 / 100, clamped % 100 / 10,
                                       clamped % 10};
    for (std::size_t k = 0; k < digits.size(); ++k) {
        out += ' ';
        out += static_cast<char>(kDigitBases[k] + digits[k] + row * kDigitRowStep);
        out += ' ';
    }
}

// Needs at least 12 bytes, since it indexes without a check; character k sits at 3k + 1 between
// its blanks.
bool ScoreAsWritten(std::string_view score, int row) {
    const std::array<int, 4> largest = {kMaxThousands, 9, 9, 9};
    for (std::size_t k = 0; k < kDigitBases.size(); ++k) {
        const int lowest = kDigitBases[k] + row * kDigitRowStep;
        const int character = static_cast<unsigned char>(score[3 * k + 1]);
        if (score[3 * k] != ' ' || score[3 * k + 2] != ' ' || character < lowest ||
            character > lowest + largest[k])
            return false;
    }
    return true;
}

void WriteSetting(std::string& out, std::string_view key, std::string_view value) {
    out += LineStart(key);
    out += value;
    out += ' ';
}

} // namespace

// Compares all 20 bytes of each name, so two names alike up to their zero but different behind it
// count as unequal.
bool operator==(const ScoreTable& a, const ScoreTable& b) {
    return a.names == b.names && a.scores == b.scores;
}
bool operator!=(const ScoreTable& a, const ScoreTable& b) {
    return !(a == b);
}

// Compares raw values: a flag of 1 and one of 2 differ, although both are saved as "1".
bool operator==(const GameSettings& a, const GameSettings& b) {
    for (const asetukset::Asetus& asetus : asetukset::kAsetukset)
        if (a.*asetus.kentta != b.*asetus.kentta)
            return false;
    return true;
}
bool operator!=(const GameSettings& a, const GameSettings& b) {
    return !(a == b);
}

// One cursor runs through rows and then settings, so the order of reading is the file's layout.
// Settings must hold usable values beforehand, because a line that fails to match leaves its field
// alone.
void ParseScoreFile(std::string_view bytes, ScoreTable& table, GameSettings& settings) {
    Cursor in(bytes);
    for (int r = 0; r < kRows; ++r) {
        table.names[r] = ReadName(in, r);
        table.scores[r] = ReadScore(in, r);
    }
    for (const asetukset::Asetus& asetus : asetukset::kAsetukset)
        ReadSetting(in, asetus.avain, settings.*asetus.kentta);
}

// The length test comes first because the slices below rely on 320 bytes being there. The settings
// behind the rows are not looked at.
bool RowsAsWritten(std::string_view bytes) {
    if (bytes.size() < static_cast<std::size_t>(kRows * kRowBytes))
        return false;
    for (int r = 0; r < kRows; ++r)
        if (!ScoreAsWritten(bytes.substr(r * kRowBytes + kNameBytes, kRowBytes - kNameBytes), r))
            return false;
    return true;
}

std::string WriteScoreFile(const ScoreTable& table, const GameSettings& settings) {
    std::string out;
    out.reserve(kRows * kRowBytes + 80);
    for (int r = 0; r < kRows; ++r) {
        // Writes the bytes behind the zero too, so a name comes back from ParseScoreFile byte for
        // byte.
        for (int j = 0; j < kNameBytes; ++j)
            out += static_cast<char>(ScrambleNameByte(table.names[r][j], r, j));
        WriteScore(out, table.scores[r], r);
    }
    for (const asetukset::Asetus& asetus : asetukset::kAsetukset) {
        const std::int32_t value = settings.*asetus.kentta;
        WriteSetting(out, asetus.avain,
                     std::to_string(asetus.lippu ? static_cast<int>(value != 0) : value));
    }
    return out;
}

void ApplyDefaults(ScoreTable& table, GameSettings& settings, const std::function<int(int)>& draw) {
    settings = asetukset::kOletukset;
    for (int i = 0; i < kRows; ++i) {
        NameBuffer& name = table.names[i];
        // Blanks first, so nothing of an earlier name remains behind the new zero.
        name.fill(' ');
        // The second remainder brings negative draws into range: -3 becomes 17, and 23 becomes 3.
        const int k = ((draw(kNicknameCount) % kNicknameCount) + kNicknameCount) % kNicknameCount;
        const std::string_view nick = kNicknames[k];
        std::copy(nick.begin(), nick.end(), name.begin());
        name[nick.size()] = 0;
        // Falls from 800 in row 0 to 35 in row 9, which keeps the best score first.
        table.scores[i] = 800 - 85 * i;
    }
}

} // namespace score
