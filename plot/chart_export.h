// Writing a widget (a chart page) to a PNG or SVG file, under a temporary name renamed into place
// once complete, so that a failed export leaves no partial file and keeps an older one.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QChart;

namespace kinevar {

// Width of every exported chart [px].
inline constexpr int kExportWidth = 1000;

enum class ImageFormat { Png, Svg };

// "png" or "svg" (any case); nothing for anything else.
std::optional<ImageFormat> imageFormatNamed(const QString& name);
QString imageSuffix(ImageFormat format);  // "png" or "svg"

// Renders `widget` at its current size into `path`; throws FileWriteError (files/atomic_file.h).
void exportWidget(QWidget& widget, const QString& path, ImageFormat format);

// Draws `chart` (taken over) in a view of kExportWidth x `height` that never shows on screen, and
// exports it as exportWidget does; `title` is the SVG file's title.
void exportChart(QChart* chart, const QString& title, int height, const QString& path,
                 ImageFormat format);

}  // namespace kinevar
