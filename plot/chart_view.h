// A chart on screen: drag horizontally to zoom into a stretch of the x-axis; a right click or a
// double click asks for the full view again.
#pragma once

#include <QChartView>

#include "plot/curve_chart.h"

namespace kinevar {

class ChartView : public QChartView {
    Q_OBJECT

public:
    explicit ChartView(CurveChart* chart, QWidget* parent = nullptr);
    CurveChart* curveChart() const { return chart_; }

signals:
    void resetRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CurveChart* chart_;
};

}  // namespace kinevar
