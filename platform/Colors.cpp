// SPDX-License-Identifier: MIT
#include "platform/Colors.h"

#include <QApplication>
#include <QPalette>

QColor WindowTextColor() {
    return QApplication::palette().color(QPalette::WindowText);
}
