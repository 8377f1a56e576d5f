// SPDX-License-Identifier: MIT
// The program's icon: a blue dome on a flat base, on a transparent ground.
#pragma once

#include <QByteArray>
#include <QImage>

namespace assetgen {

// Crisp: hard edges and a small fixed palette, for the small window icon.
// Smooth: antialiased with soft shading, for the large desktop sizes.
enum class IconStyle { Crisp, Smooth };

QImage drawIcon(int size, IconStyle style);

// The same drawing as a scalable SVG picture, for the desktop's icon theme.
QByteArray iconSvg();

// A one-colour silhouette of the icon on a 16 x 16 grid, for symbolic icon slots: the dome
// with its highlight cut out, on its base.
QByteArray symbolicIconSvg();

} // namespace assetgen
