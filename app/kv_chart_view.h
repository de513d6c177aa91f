// The K_v chart of a sweep on screen, redrawn as points finish: each finished point is a marker
// on its curve (discs up, triangles down); hovering near a marker picks it out, a double click on
// it asks for a closer look, and where up and down fall on one place, says which one it means.
#pragma once

#include <QChartView>
#include <functional>
#include <optional>
#include <vector>

#include "plot/kv_chart.h"

class QScatterSeries;

namespace kinevar {

// A finished point as drawn: where it sits and which result it is.
struct KvMarker {
    double speedRpm = 0.0;
    double kv = 0.0;
    int curve = 0;
    SweepDirection direction = SweepDirection::Up;
    int point = 0;  // index in the curve's speeds
};

class KvChartView : public QChartView {
    Q_OBJECT

public:
    explicit KvChartView(QWidget* parent = nullptr);
    ~KvChartView() override;

    // Draws `sweep` anew, with a marker on every point of `markers` (the points of its curves).
    void showSweep(const KvChartData& sweep, std::vector<KvMarker> markers);

    const std::vector<KvMarker>& markers() const { return markers_; }
    // Where a marker lies in the view's coordinates.
    QPoint markerPosition(int marker) const;
    // The marker within reach of a position in the view's coordinates, or -1.
    int markerNear(const QPoint& position) const;
    // The nearest marker within reach and every other one drawn on the same place (the up and
    // down points of one speed), nearest first; empty when none is within reach.
    std::vector<int> markersNear(const QPoint& position) const;

    // Which of several markers on one place a double click means: by default a menu that names
    // each (speed, direction, K_v); -1 when none is chosen. Tests answer in its place.
    using MarkerChooser = std::function<int(const std::vector<int>& markers, const QPoint& at)>;
    void setMarkerChooser(MarkerChooser chooser) { chooseMarker_ = std::move(chooser); }

signals:
    // The marker under the mouse changed; -1 when the mouse left every marker.
    void markerHovered(int marker);
    // A double click on a marker.
    void markerActivated(int marker);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void hover(int marker);
    QPointF chartValue(double speedRpm, double kv) const;
    int askWhichMarker(const std::vector<int>& markers, const QPoint& position);

    std::vector<KvMarker> markers_;
    bool logarithmic_ = true;
    QScatterSeries* highlight_ = nullptr;  // the hovered marker, drawn larger
    int hovered_ = -1;
    MarkerChooser chooseMarker_;
};

}  // namespace kinevar
