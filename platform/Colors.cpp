#include "platform/Colors.h"

#include <QApplication>
#include <QPalette>

QColor WindowTextColor() {
    return QApplication::palette().color(QPalette::WindowText);
}

QFont DesignFont(const char* family, int characterHeight, bool bold) {
    QFont font(QString::fromLatin1(family));
    // Where the designed face is missing, a face of about its widths keeps hand-broken lines
    // and fitted captions within their boxes; the system's default sans is much wider.
    if (qstrcmp(family, "MS Sans Serif") == 0)
        font.setFamilies(
            {font.family(), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    // Every text of the windows is in the chosen face: without merging, no list of faces for
    // missing characters is searched out when the font is first used.
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setPixelSize(characterHeight);
    font.setBold(bold);
    return font;
}
