#include "plot/chart_view.h"

#include <QMouseEvent>

namespace kinevar {

ChartView::ChartView(CurveChart* chart, QWidget* parent)
    : QChartView(chart, parent), chart_(chart) {
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::HorizontalRubberBand);
    setToolTip(
        QStringLiteral("Glisser pour agrandir une plage ; clic droit ou double-clic pour "
                       "revenir à la vue entière."));
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
    // The base class zooms out one step on a right click; here it returns to the full view.
    if (event->button() == Qt::RightButton) {
        emit resetRequested();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    emit resetRequested();
    event->accept();
}

}  // namespace kinevar
