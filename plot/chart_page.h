// One chart of a run as the user sees and exports it: one or two stacked charts that share their
// x-axis (zooming one zooms the others), under a short name used for files and tabs.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "plot/chart_view.h"
#include "plot/curve_chart.h"

namespace kinevar {

class ChartPage : public QWidget {
    Q_OBJECT

public:
    // fileSuffix names the exported file (BASE_<suffix>.png); title names the tab.
    ChartPage(QString fileSuffix, QString title, const std::vector<CurveChart*>& charts,
              QWidget* parent = nullptr);
    ~ChartPage() override;

    const QString& fileSuffix() const { return fileSuffix_; }
    const QString& title() const { return title_; }
    const std::vector<ChartView*>& views() const { return views_; }
    // Height for an export at `width`, so that stacked charts keep a readable height each.
    int exportHeight() const;

public slots:
    void resetZoom();

private:
    // Stacked charts get the same left edge of their plot areas, whatever their label widths.
    void alignPlotAreas();

    QString fileSuffix_;
    QString title_;
    std::vector<ChartView*> views_;
    std::vector<qreal> leftNeeds_;  // per chart, -1 until its first layout
};

}  // namespace kinevar
