// SPDX-License-Identifier: MIT
// The names of the top-ten table as text: name buffers of Windows-1252 bytes read and
// written as the strings that the windows show and edit.
#pragma once

#include "core/ScoreCodec.h"

#include <QString>
#include <string>
#include <string_view>

namespace cp1252 {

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
