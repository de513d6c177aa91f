// A chart of curves against one x quantity on one y-axis, made for long histories: each curve is
// drawn decimated for the visible x range (peaks kept), and after a horizontal zoom the y-axis
// fits what is visible. Horizontal reference levels and vertical markers complete it.
#pragma once

#include <QChart>
#include <QColor>
#include <QLineSeries>
#include <QString>
#include <QValueAxis>
#include <memory>
#include <optional>
#include <vector>

namespace kinevar {

using Samples = std::shared_ptr<const std::vector<double>>;

inline constexpr int kChartMargin = 4;  // around the plot area, axes and legend [px]

struct LineStyle {
    QColor color;
    Qt::PenStyle pen = Qt::SolidLine;
    qreal width = 1.5;
};

struct Range {
    double min = 0.0;
    double max = 0.0;
    double step = 0.0;  // between ticks; 0: chosen from the range
};

class CurveChart : public QChart {
    Q_OBJECT

public:
    CurveChart(const QString& title, const QString& xTitle, const QString& yTitle);

    // A line under the title, in smaller type, that says what is drawn; a long one is broken into
    // lines between words, and "\n" starts a new line.
    void setSubtitle(const QString& subtitle);
    const QString& subtitle() const { return subtitle_; }

    // x must be ascending and as long as y; the data is shared, not copied. A curve that must be
    // drawn point for point (stems, whose shape decimation would break) is never decimated.
    void addCurve(const QString& name, Samples x, Samples y, const LineStyle& style,
                  bool decimated = true);
    // A horizontal line across the chart. The full view takes it in when it lies near the data;
    // otherwise its legend entry says it is off the scale.
    void addLevel(const QString& name, double y, const LineStyle& style);
    // A vertical line across the chart at x; a chart under another one that names the same
    // markers can leave them out of its legend.
    void addMarker(const QString& name, double x, const LineStyle& style, bool inLegend = true);
    // A text drawn just above the point (x, y), kept there whatever the chart's size and zoom.
    void addPointLabel(const QString& text, double x, double y, const QColor& color);
    // A second x-axis along the top showing the bottom one's values times `factor` (another
    // unit of the same quantity); it follows every zoom.
    void addTopAxis(const QString& title, double factor);
    // Fixes the ranges instead of deriving them from the data; a fixed y range stays on zoom.
    void setFullXRange(Range range) { fullX_ = range; }
    void setFullYRange(Range range) { fixedFullY_ = range; }
    // Call once the content is complete: shows the full view.
    void finish();

    void resetZoom();
    void setXRange(double min, double max);

    QString xTitle() const { return xAxis_->titleText(); }

    // The reference levels, in the order added.
    std::vector<QLineSeries*> levelSeries() const;

signals:
    void xRangeChanged(double min, double max);

private:
    struct Curve {
        QLineSeries* series;
        Samples x;
        Samples y;
        bool decimated;
    };
    struct Level {
        QLineSeries* series;
        double y;
    };

    QLineSeries* addLine(const QString& name, const LineStyle& style);
    void onXRangeChanged(qreal min, qreal max);
    void redraw(double xMin, double xMax);
    std::optional<Range> dataExtent(double xMin, double xMax) const;
    Range fullYRange() const;
    void showYRange(Range range);

    QString title_;
    QString subtitle_;
    QValueAxis* xAxis_;
    QValueAxis* yAxis_;
    QValueAxis* topAxis_ = nullptr;
    double topFactor_ = 1.0;
    std::vector<Curve> curves_;
    std::vector<Level> levels_;
    std::vector<std::pair<QLineSeries*, double>> markers_;
    std::optional<Range> fullX_;
    std::optional<Range> fixedFullY_;
    Range fullY_;
};

}  // namespace kinevar
