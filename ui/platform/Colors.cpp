/*
 * Reads the text colour from the current palette at each call, and sizes fonts in pixels, not
 * points.
 */
#include "ui/platform/Colors.h"

#include <QApplication>
#include <QPalette>

QColor WindowTextColor() { return QApplication::palette().color(QPalette::WindowText); }

QFont DesignFont(const char* family, int characterHeight, bool bold) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(characterHeight);
    font.setBold(bold);
    return font;
}
