// The panel beside the charts: the summary's operating conditions and the run's key figures, as
// labelled values that can be selected and copied.
#pragma once

#include <QWidget>

#include "plot/run_plot.h"

class QVBoxLayout;

namespace kinevar {

class FiguresPanel : public QWidget {
    Q_OBJECT

public:
    explicit FiguresPanel(QWidget* parent = nullptr);
    void showRun(const RunPlot& run);

private:
    QVBoxLayout* layout_;
};

}  // namespace kinevar
