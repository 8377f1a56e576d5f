// SPDX-License-Identifier: MIT
// Fuzz target for the score file codec.
//
// Every input is used three times:
//  1. as the bytes of a score file: the parse must end, every name must hold a zero byte, and
//     saving what was read and reading it back must give the same table and settings (scores
//     clamped into the carryable range, the flag as 0 or 1), with the second save byte for byte
//     equal to the first;
//  2. as a raw table and settings: with every name given a zero byte and every score in range,
//     saving and reading back must give exactly that table and those settings;
//  3. as the settings lines of a file behind ten well-formed rows (the input whole, and the
//     input from byte 320 on, where a real file's settings start): the four settings must be
//     what the C library's own sscanf reads with the same formats, one after the other, each
//     starting where the previous one stopped. A parse that only agrees with itself, such as
//     a %i that wraps, fails here.
#include "core/Asetukset.h"
#include "core/ScoreCodec.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

using namespace score;

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

bool HasZeroByte(const NameBuffer& name) {
    return std::find(name.begin(), name.end(), 0) != name.end();
}

// What a save followed by a load makes of a table and settings.
void Normalise(ScoreTable& table, GameSettings& settings) {
    for (auto& s : table.scores)
        s = std::clamp<std::int32_t>(s, 0, kMaxScore);
    settings.AikarajaPaalla = settings.AikarajaPaalla != 0 ? 1 : 0;
}

void CheckParsedFile(std::string_view bytes) {
    ScoreTable table;
    GameSettings settings = asetukset::kAlussa;
    ParseScoreFile(bytes, table, settings);
    for (const auto& name : table.names)
        Check(HasZeroByte(name));

    const std::string saved = WriteScoreFile(table, settings);
    ScoreTable reread;
    GameSettings rereadSettings{-3, -3, -3, -3}; // nothing may be left over from these
    ParseScoreFile(saved, reread, rereadSettings);

    Normalise(table, settings);
    Check(reread == table);
    Check(rereadSettings == settings);
    Check(WriteScoreFile(reread, rereadSettings) == saved);
}

template <typename T> T Take(const std::uint8_t*& data, std::size_t& size) {
    T value{};
    const std::size_t n = std::min(sizeof value, size);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

void CheckRawTableRoundTrip(const std::uint8_t* data, std::size_t size) {
    ScoreTable table;
    for (int r = 0; r < kRows; ++r) {
        for (auto& byte : table.names[r])
            byte = Take<std::uint8_t>(data, size);
        const auto zeroAt = Take<std::uint8_t>(data, size) % kNameBytes;
        table.names[r][zeroAt] = 0;
        const auto raw = Take<std::uint32_t>(data, size);
        table.scores[r] =
            static_cast<std::int32_t>(raw % (static_cast<std::uint32_t>(kMaxScore) + 1));
    }
    GameSettings settings;
    settings.AikarajaPaalla = Take<std::uint8_t>(data, size) & 1;
    settings.Aikaraja = Take<std::int32_t>(data, size);
    settings.AikarajanBonus = Take<std::int32_t>(data, size);
    settings.Taso = Take<std::int32_t>(data, size);

    ScoreTable reread;
    GameSettings rereadSettings{-3, -3, -3, -3};
    ParseScoreFile(WriteScoreFile(table, settings), reread, rereadSettings);
    Check(reread == table);
    Check(rereadSettings == settings);
}

// ---- The settings beside sscanf

constexpr std::size_t kMostDirectives = 24;

// How far sscanf matches the part of "\n\r<key> %i " before the number: each directive of it
// followed by its own %n, so that a mismatch still tells where it stopped. -1 when not even
// the first one matched; the directives before the number count is `directives`.
int MatchedUpTo(const char* text, std::string_view key, std::size_t& directives, bool& whole) {
    const std::string literal = "\n\r" + std::string(key) + " ";
    directives = literal.size();
    Check(directives <= kMostDirectives);
    std::string format;
    for (char c : literal) {
        format += c;
        format += "%n";
    }
    std::array<int, kMostDirectives> at;
    at.fill(-1);
    // Every directive is a %n, so every argument is an int*; the excess ones are ignored.
    std::sscanf(text, format.c_str(), &at[0], &at[1], &at[2], &at[3], &at[4], &at[5], &at[6],
                &at[7], &at[8], &at[9], &at[10], &at[11], &at[12], &at[13], &at[14], &at[15],
                &at[16], &at[17], &at[18], &at[19], &at[20], &at[21], &at[22], &at[23]);
    int reached = -1;
    for (std::size_t i = 0; i < directives; ++i)
        reached = std::max(reached, at[i]);
    whole = at[directives - 1] >= 0;
    return reached;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The four settings as sscanf reads them from `tail`, one format after the other, each from
// where the previous one stopped, over `settings` as presets. Returns how many of them, in
// file order, it vouches for: it stops where sscanf's answer is not the codec's to give, and
// the settings from that one on are not compared:
//  - "0x" with no hexadecimal digit behind it: the C standard makes it a failed read that has
//    used up "0x", glibc reads 0 and uses up "0x", and the codec reads 0 and leaves the "x",
//    as the program always has;
//  - a number outside 32 bits is undefined for %i; glibc wraps it. There the same format
//    with %lli (a 64-bit target; glibc saturates that at 64 bits) tells the number's side,
//    and the codec must give that 32-bit limit.
// A sign with no digit behind it fails both reads; the standard counts the sign as used up
// (it begins a number), and so does the codec.
std::size_t ReadLikeSscanf(const std::string& tail, GameSettings& settings) {
    const char* text = tail.c_str(); // sscanf ends at a zero byte; the codec matches none
    std::size_t pos = 0;
    for (std::size_t i = 0; i < asetukset::kAsetukset.size(); ++i) {
        const asetukset::Asetus& asetus = asetukset::kAsetukset[i];
        const char* here = text + pos;
        std::size_t directives = 0;
        bool whole = false;
        const int reached = MatchedUpTo(here, asetus.avain, directives, whole);
        if (!whole) {
            pos += static_cast<std::size_t>(std::max(reached, 0));
            continue;
        }
        const char* number = here + reached;
        const bool sign = *number == '+' || *number == '-';
        const char* digits = number + (sign ? 1 : 0);
        if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') && !IsHexDigit(digits[2]))
            return i;

        const std::string format = "\n\r" + std::string(asetus.avain) + " %i %n";
        const std::string wideFormat = "\n\r" + std::string(asetus.avain) + " %lli %n";
        int value = 0;
        int end = -1;
        long long wide = 0;
        int wideEnd = -1;
        const int converted = std::sscanf(here, format.c_str(), &value, &end);
        const int wideConverted = std::sscanf(here, wideFormat.c_str(), &wide, &wideEnd);
        Check(converted == wideConverted);
        if (converted != 1) {
            pos += static_cast<std::size_t>(reached) + (sign ? 1 : 0);
            continue;
        }
        Check(end == wideEnd && end > reached);
        constexpr long long kLowest = std::numeric_limits<std::int32_t>::min();
        constexpr long long kHighest = std::numeric_limits<std::int32_t>::max();
        settings.*asetus.kentta =
            wide < kLowest || wide > kHighest
                ? static_cast<std::int32_t>(std::clamp(wide, kLowest, kHighest))
                : value;
        pos += static_cast<std::size_t>(end);
    }
    return asetukset::kAsetukset.size();
}

// Ten rows of a well-formed file: the reader leaves them exactly at their last byte.
const std::string& WellFormedRows() {
    static const std::string rows = [] {
        ScoreTable table;
        for (int r = 0; r < kRows; ++r) {
            table.names[r][0] = static_cast<unsigned char>('A' + r);
            table.scores[r] = 1000 * r + 37;
        }
        return WriteScoreFile(table, {}).substr(0, kRows * kRowBytes);
    }();
    return rows;
}

void CheckSettingsAgainstSscanf(std::string_view tail) {
    const std::string file = WellFormedRows() + std::string(tail);
    ScoreTable table;
    GameSettings settings = asetukset::kAlussa;
    ParseScoreFile(file, table, settings);

    GameSettings expected = asetukset::kAlussa;
    const std::size_t vouched = ReadLikeSscanf(std::string(tail), expected);
    for (std::size_t i = 0; i < vouched; ++i) {
        const auto field = asetukset::kAsetukset[i].kentta;
        Check(settings.*field == expected.*field);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckParsedFile({reinterpret_cast<const char*>(data), size});
    CheckRawTableRoundTrip(data, size);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckSettingsAgainstSscanf(input);
    CheckSettingsAgainstSscanf(input.substr(std::min<std::size_t>(size, kRows * kRowBytes)));
    return 0;
}
