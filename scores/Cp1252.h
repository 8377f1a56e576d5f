// Windows-1252, the 8-bit code in which the names of the top-ten table are kept, and the
// name buffers read and written as text.
#pragma once

#include "scores/ScoreCodec.h"

#include <QString>
#include <string>
#include <string_view>

namespace cp1252 {

// The character of a byte. Bytes 0x80 ... 0x9F hold the code's own characters, every other
// byte its Latin-1 character. The five bytes that the code leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) come out as U+FFFD, so that they show as a visible mark rather than as
// an invisible control character.
char32_t ToUnicode(unsigned char byte);

// The byte of a character, or '?' for a character that the code cannot hold (U+FFFD and
// the C1 controls U+0080 ... U+009F among them).
unsigned char FromUnicode(char32_t character);

QString Decode(std::string_view bytes);

// One byte per character. The text is composed first, so that a letter followed by a
// combining mark becomes the one byte of the accented letter where the code has it.
std::string Encode(const QString& text);

} // namespace cp1252

namespace score {

// The longest name that a buffer holds: one byte is left for the zero byte behind it.
constexpr int kMaxNameLength = kNameBytes - 1;

// The name held in a buffer: its bytes up to the zero byte, or all 20 when it has none.
QString NameText(const NameBuffer& name);

// Stores a text as the name in a buffer, literally: at most its first 19 characters after
// the conversion to Windows-1252, then a zero byte. The bytes behind the zero byte keep what
// they held.
void StoreName(const QString& text, NameBuffer& name);

} // namespace score
