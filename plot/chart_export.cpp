#include "plot/chart_export.h"

#include <QChartView>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QSvgGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/atomic_file.h"

namespace kinevar {
namespace {

QString temporaryPath(const QString& path) {
    const QFileInfo info(path);
    return info.dir().filePath(
        QStringLiteral(".%1.%2.tmp")
            .arg(info.fileName())
            .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
}

bool renderSvg(QWidget& widget, const QString& path, const QString& title) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(widget.size());
    // Fonts were laid out at the screen's resolution: the same one keeps text sizes and positions.
    svg.setResolution(widget.logicalDpiX());
    svg.setViewBox(QRect(QPoint(0, 0), widget.size()));
    svg.setTitle(title);
    svg.setDescription(QStringLiteral("Kinevar"));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    widget.render(&painter);
    return painter.end();
}

}  // namespace

std::optional<ImageFormat> imageFormatNamed(const QString& name) {
    const QString lower = name.toLower();
    if (lower == QLatin1String("png")) return ImageFormat::Png;
    if (lower == QLatin1String("svg")) return ImageFormat::Svg;
    return std::nullopt;
}

QString imageSuffix(ImageFormat format) {
    return format == ImageFormat::Png ? QStringLiteral("png") : QStringLiteral("svg");
}

void exportWidget(QWidget& widget, const QString& path, ImageFormat format) {
    // Chart layouts settle in posted events, and lining up stacked charts takes a second round
    // of them; let them all run first.
    for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents();
    const QString temporary = temporaryPath(path);
    const bool written =
        format == ImageFormat::Png
            ? widget.grab().save(temporary, "PNG")
            : renderSvg(widget, temporary, widget.windowTitle()) && QFileInfo(temporary).size() > 0;
    if (!written) {
        QFile::remove(temporary);
        throw FileWriteError(path.toStdString(), QFileInfo(path).dir().exists()
                                                     ? "l'image n'a pas pu être enregistrée"
                                                     : "le dossier n'existe pas");
    }
    // rename() replaces an older file of the same name in one step.
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        QFile::remove(temporary);
        throw FileWriteError(path.toStdString(), std::strerror(error));
    }
}

void exportChart(QChart* chart, const QString& title, int height, const QString& path,
                 ImageFormat format) {
    QChartView view(chart);
    view.setRenderHint(QPainter::Antialiasing);
    view.setWindowTitle(title);
    view.resize(kExportWidth, height);
    // Laid out as on screen, without appearing on one: charts size their parts on showing.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    exportWidget(view, path, format);
}

}  // namespace kinevar
