// Pictures drawn from the SVG resources of the program, at their natural size.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace kinevar {

// The SVG at `resource` rendered at `size` (its own size when empty), sharp on high-DPI screens.
QPixmap svgPixmap(const QString& resource, QSize size = {});

// The application icon at 48, 32 and 16 pixels.
QIcon appIcon();

}  // namespace kinevar
