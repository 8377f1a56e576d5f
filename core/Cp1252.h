// SPDX-License-Identifier: MIT
// Windows-1252, the 8-bit code in which the names of the top-ten table are kept.
#pragma once

namespace cp1252 {

// The character of a byte. Bytes 0x80 ... 0x9F hold the code's own characters, every other
// byte its Latin-1 character. The five bytes that the code leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) come out as U+FFFD, so that they show as a visible mark rather than as
// an invisible control character.
char32_t ToUnicode(unsigned char byte);

// The byte of a character, or '?' for a character that the code cannot hold (U+FFFD and
// the C1 controls U+0080 ... U+009F among them).
unsigned char FromUnicode(char32_t character);

} // namespace cp1252
