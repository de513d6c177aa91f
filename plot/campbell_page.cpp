#include "plot/campbell_page.h"

#include "modal/modal_analysis.h"
#include "plot/campbell_chart.h"
#include "plot/campbell_file.h"

namespace kinevar {

RunChart campbellRunChart(const RunPlot& run) {
    const QString suffix = QStringLiteral("campbell");
    const QString title = QStringLiteral("Campbell");
    if (!run.model)
        return {suffix, title, nullptr,
                QStringLiteral("Le diagramme de Campbell demande le cas du calcul, que les "
                               "fichiers de résultats ne contiennent pas.")};
    const ModalAnalysis analysis = analyseModes(*run.model);
    if (!analysis.solved())
        return {suffix, title, nullptr,
                QStringLiteral("Les modes propres du modèle n'ont pas pu être calculés.")};
    // The diagram marks the case's input speed, the run's own.
    auto* page = new ChartPage(suffix, title,
                               makeCampbellChart(campbellDiagram(analysis, run.model->gearCase())),
                               kCampbellExportHeight);
    return {suffix, title, page, {}};
}

}  // namespace kinevar
