// Writing a widget (a chart page) to a PNG or SVG file, under a temporary name renamed into place
// once complete, so that a failed export leaves no partial file and keeps an older one.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace kinevar {

enum class ImageFormat { Png, Svg };

// "png" or "svg" (any case); nothing for anything else.
std::optional<ImageFormat> imageFormatNamed(const QString& name);
QString imageSuffix(ImageFormat format);  // "png" or "svg"

// Renders `widget` at its current size into `path`; throws FileWriteError (report/atomic_file.h).
void exportWidget(QWidget& widget, const QString& path, ImageFormat format);

}  // namespace kinevar
