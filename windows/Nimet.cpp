// SPDX-License-Identifier: MIT
#include "windows/Nimet.h"

#include "core/Cp1252.h"

#include <algorithm>
#include <QList>

// Converts names between Windows-1252 bytes and Qt strings, one character at a time; NameText cuts
// its buffer at the first zero and passes the bytes before it to Cp1252Text.
QString Cp1252Text(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes) {
        // Where char is signed, byte 0xE4 would otherwise widen as -28, not 228.
        const char32_t character = cp1252::ToUnicode(static_cast<unsigned char>(byte));
        text += QString::fromUcs4(&character, 1);
    }
    return text;
}

std::string Cp1252Bytes(const QString& text) {
    std::string bytes;
    // toUcs4 joins a surrogate pair into one code point, so it yields one byte, not two.
    for (const uint character : text.normalized(QString::NormalizationForm_C).toUcs4())
        bytes += static_cast<char>(cp1252::FromUnicode(character));
    return bytes;
}

namespace score {

QString NameText(const NameBuffer& name) {
    const auto* begin = reinterpret_cast<const char*>(name.data());
    const auto end = std::find(name.begin(), name.end(), 0);
    // A zero in the first byte gives an empty text.
    return Cp1252Text(std::string_view(begin, static_cast<std::size_t>(end - name.begin())));
}

} // namespace score
