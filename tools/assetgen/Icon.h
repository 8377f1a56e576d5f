// The program's icon: a blue dome on a flat base, on a transparent ground.
#pragma once

#include <QImage>

namespace assetgen {

// Crisp: hard edges and a small fixed palette, for the small window icon.
// Smooth: antialiased with soft shading, for the large desktop sizes.
enum class IconStyle { Crisp, Smooth };

QImage drawIcon(int size, IconStyle style);

} // namespace assetgen
