// One chart of a run as the user sees and exports it: stacked charts, those with the same x-axis
// sharing it (zooming one zooms the others), under a short name used for files and tabs; or one
// chart drawn as it is, without zoom.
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
    // A chart drawn as it is (no zoom), exported at `exportHeight` for the export width.
    ChartPage(QString fileSuffix, QString title, QChart* chart, int exportHeight,
              QWidget* parent = nullptr);
    ~ChartPage() override;

    const QString& fileSuffix() const { return fileSuffix_; }
    const QString& title() const { return title_; }
    // The zoomable charts; none for a chart drawn as it is.
    const std::vector<ChartView*>& views() const { return views_; }
    // The chart drawn as it is, or nullptr.
    QChart* fixedChart() const { return fixedChart_; }
    // Height for an export at `width`, so that stacked charts keep a readable height each.
    int exportHeight() const;

public slots:
    void resetZoom();

private:
    void whiteBackground();
    // Stacked charts get the same left edge of their plot areas, whatever their label widths.
    void alignPlotAreas();

    QString fileSuffix_;
    QString title_;
    std::vector<ChartView*> views_;
    std::vector<qreal> leftNeeds_;  // per chart, -1 until its first layout
    QChart* fixedChart_ = nullptr;
    int fixedExportHeight_ = 0;
};

}  // namespace kinevar
