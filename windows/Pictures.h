// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QImage>
#include <vector>

// The game's pictures, embedded in the program. On a screen scaled by two or more each is
// loaded from its double-resolution drawing, so it stays crisp.

// A picture by its file name without extension, e.g. "portrait".
QImage LoadPicture(const QString& name);

// The eleven tile pictures, image v for a tile of value v.
std::vector<QImage> TilePictures();

// The program's icon, at every size it is drawn in. A size is read when the platform
// first asks for it.
QIcon ProgramIcon();
