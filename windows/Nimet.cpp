// SPDX-License-Identifier: MIT
#include "windows/Nimet.h"

#include "core/Cp1252.h"
#include "core/Ennatys.h"

#include <algorithm>
#include <QList>

namespace cp1252 {

QString Decode(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes) {
        const char32_t character = ToUnicode(static_cast<unsigned char>(byte));
        text += QString::fromUcs4(&character, 1);
    }
    return text;
}

std::string Encode(const QString& text) {
    std::string bytes;
    for (const uint character : text.normalized(QString::NormalizationForm_C).toUcs4())
        bytes += static_cast<char>(FromUnicode(character));
    return bytes;
}

} // namespace cp1252

namespace score {

QString NameText(const NameBuffer& name) {
    const auto* begin = reinterpret_cast<const char*>(name.data());
    const auto end = std::find(name.begin(), name.end(), 0);
    return cp1252::Decode(std::string_view(begin, static_cast<std::size_t>(end - name.begin())));
}

void StoreName(const QString& text, NameBuffer& name) {
    ennatys::KirjoitaNimi(cp1252::Encode(text), name);
}

} // namespace score
