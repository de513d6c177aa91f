#include "plot/export_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "files/atomic_file.h"
#include "plot/recent_folder.h"

namespace kinevar {

void askAndExportChart(QWidget* parent, const QString& title, const QString& suggestedName,
                       const ImageWriter& write) {
    QString filter;
    QString path = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Exporter le graphique « %1 »").arg(title),
        QDir(recentFolder()).filePath(suggestedName),
        QStringLiteral("Image PNG (*.png);;Image SVG (*.svg)"), &filter,
        QFileDialog::DontUseNativeDialog);
    if (path.isEmpty()) return;
    rememberFolderOf(path);
    std::optional<ImageFormat> format = imageFormatNamed(QFileInfo(path).suffix());
    if (!format) {
        format = filter.contains(QLatin1String("svg")) ? ImageFormat::Svg : ImageFormat::Png;
        path += QLatin1Char('.') + imageSuffix(*format);
    }
    try {
        write(path, *format);
    } catch (const FileWriteError& error) {
        QMessageBox::warning(parent, QStringLiteral("Exporter le graphique"),
                             QString::fromUtf8(error.what()));
    }
}

}  // namespace kinevar
