#include "plot/campbell_file.h"

#include <QChartView>

#include "plot/chart_files.h"

namespace kinevar {

void writeCampbellChart(const CampbellDiagram& diagram, const QString& path, ImageFormat format) {
    QChartView view(makeCampbellChart(diagram));
    view.setRenderHint(QPainter::Antialiasing);
    view.setWindowTitle(QStringLiteral("Diagramme de Campbell"));
    view.resize(kExportWidth, kCampbellExportHeight);
    // Laid out as on screen, without appearing on one: charts size their parts on showing.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    exportWidget(view, path, format);
}

}  // namespace kinevar
