// SPDX-License-Identifier: MIT
#include "windows/Tyyli.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace {

// Where the designed face is missing, a face of about its widths keeps hand-broken lines and
// fitted captions within their boxes; the system's default sans is much wider.
QStringList StandIns(const QString& family) {
    if (family == QLatin1String(kSans))
        return {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
    if (family == QLatin1String(kSerif))
        return {QStringLiteral("Liberation Serif")};
    return {};
}

// The faces to ask for, the designed one among them: when it is not installed, its installed
// stand-ins come first. A font whose first face is missing makes the font system sort every
// installed face to find a substitute, which would cost the first window more than all the
// rest of its text.
QStringList Faces(const QString& family) {
    static QHash<QString, QStringList> chosen;
    if (const auto found = chosen.constFind(family); found != chosen.constEnd())
        return *found;
    // Asking for the styles of one face looks up that face alone.
    const auto installed = [](const QString& face) {
        return !QFontDatabase::styles(face).isEmpty();
    };
    QStringList faces;
    if (!installed(family))
        for (const QString& standIn : StandIns(family))
            if (installed(standIn))
                faces.append(standIn);
    faces.append(family);
    chosen.insert(family, faces);
    return faces;
}

} // namespace

QFont DesignFont(const char* family, int characterHeight, bool bold) {
    QFont font;
    font.setFamilies(Faces(QString::fromLatin1(family)));
    // Every text of the windows is in the chosen face: without merging, no list of faces for
    // missing characters is searched out when the font is first used.
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setPixelSize(characterHeight);
    font.setBold(bold);
    return font;
}
