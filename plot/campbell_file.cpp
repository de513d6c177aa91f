#include "plot/campbell_file.h"

#include "plot/chart_export.h"

namespace kinevar {

void writeCampbellChart(const CampbellDiagram& diagram, const QString& path, ImageFormat format) {
    exportChart(makeCampbellChart(diagram), QStringLiteral("Diagramme de Campbell"),
                kCampbellExportHeight, path, format);
}

}  // namespace kinevar
