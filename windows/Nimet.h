// SPDX-License-Identifier: MIT
// The names of the top-ten table as text: name buffers of Windows-1252 bytes read and
// written as the strings that the windows show and edit. The code's byte by byte table is
// core/Cp1252.h; these are its conversions of whole texts, which need Qt's strings.
#pragma once

#include "core/ScoreCodec.h"

#include <QString>
#include <string>
#include <string_view>

// The text of Windows-1252 bytes.
QString Cp1252Text(std::string_view bytes);

// The Windows-1252 bytes of a text, one byte per character. The text is composed first, so
// that a letter followed by a combining mark becomes the one byte of the accented letter
// where the code has it.
std::string Cp1252Bytes(const QString& text);

namespace score {

// The name held in a buffer: its bytes up to the zero byte, or all 20 when it has none.
QString NameText(const NameBuffer& name);

} // namespace score
