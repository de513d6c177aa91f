// The results of a run beside the form: one tab per chart (force, deflection, speeds, lateral
// displacements, mesh model, spectra, Campbell diagram) and the panel of summary values and key
// figures. Drag on a chart to zoom into a stretch of its x-axis; right click, double click or
// "Vue entière" to come back; each chart exports to PNG or SVG as shown.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "model/gear_pair_case.h"
#include "plot/chart_export.h"
#include "report/result_reader.h"

class QScrollArea;
class QTabWidget;

namespace kinevar {

class ChartPage;
class FiguresPanel;

class ResultsWindow : public QWidget {
    Q_OBJECT

public:
    explicit ResultsWindow(QWidget* parent = nullptr);

    // Shows a run, replacing the one shown before. `model` (the run's derived model) adds the
    // static force, the mesh model and the natural frequency; `runName` titles the window and
    // names exported files.
    void showRun(RunResults results, std::optional<DerivedModel> model = std::nullopt,
                 const QString& runName = QString());

    QTabWidget* tabs() const { return tabs_; }
    FiguresPanel* figuresPanel() const { return panel_; }
    // The chart page of a tab, or nullptr for a tab that says why its chart is missing.
    ChartPage* chartPage(int tab) const;
    // Writes the chart of a tab as it is shown; throws FileWriteError.
    void exportChart(int tab, const QString& path, ImageFormat format) const;

private:
    void askAndExport(ChartPage* page);

    QTabWidget* tabs_;
    FiguresPanel* panel_;
    QScrollArea* panelArea_;
    QString runName_;
};

}  // namespace kinevar
