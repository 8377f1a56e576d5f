// SPDX-License-Identifier: MIT
#include "core/Cp1252.h"

#include <algorithm>
#include <array>

namespace {

constexpr char32_t kUndefined = 0xFFFD;
constexpr unsigned char kUnmappable = '?';
constexpr unsigned char kFirstOwn = 0x80;
constexpr unsigned char kLastOwn = 0x9F;

// The characters of the bytes 0x80 ... 0x9F.
constexpr std::array<char32_t, kLastOwn - kFirstOwn + 1> kOwnCharacters = {
    0x20AC,     kUndefined, 0x201A, 0x0192, 0x201E, 0x2026,     0x2020, 0x2021,     // 80 ... 87
    0x02C6,     0x2030,     0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined, // 88 ... 8F
    kUndefined, 0x2018,     0x2019, 0x201C, 0x201D, 0x2022,     0x2013, 0x2014,     // 90 ... 97
    0x02DC,     0x2122,     0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178,     // 98 ... 9F
};

bool IsOwnByte(char32_t value) {
    return value >= kFirstOwn && value <= kLastOwn;
}

} // namespace

namespace cp1252 {

char32_t ToUnicode(unsigned char byte) {
    // The table is indexed from 0x80: byte 0x99 reads entry 25, U+2122, while 0x41 is returned as
    // it is.
    return IsOwnByte(byte) ? kOwnCharacters[byte - kFirstOwn] : byte;
}

unsigned char FromUnicode(char32_t character) {
    if (character <= 0xFF && !IsOwnByte(character))
        return static_cast<unsigned char>(character);
    // U+FFFD fills the table's undefined slots, so without this test the search would find the
    // first of them and return 0x81.
    if (character == kUndefined)
        return kUnmappable;
    // A C1 control such as U+0085 also gets here, is not in the table and becomes '?'. U+2122 is
    // found at entry 25 and gives 0x80 + 25 = 0x99.
    const auto found = std::find(kOwnCharacters.begin(), kOwnCharacters.end(), character);
    if (found == kOwnCharacters.end())
        return kUnmappable;
    return static_cast<unsigned char>(kFirstOwn + (found - kOwnCharacters.begin()));
}

} // namespace cp1252
