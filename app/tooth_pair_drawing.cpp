#include "tooth_pair_drawing.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "model/units.h"
#include "plot/palette.h"
#include "teeth/contact_path.h"
#include "teeth/tip_relief.h"
#include "teeth/tooth_profile.h"

namespace kinevar {
namespace {

constexpr int kSamplesPerFlank = 40;
constexpr double kMagnifiedReliefPerModule = 0.25;

// Turned counter-clockwise by `angle` about the origin.
QPointF turned(QPointF p, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * p.x() - s * p.y(), s * p.x() + c * p.y()};
}

// The gear's tooth from its own frame (centre at the origin, tooth along +y) into the drawing's:
// turned by `angle` about the gear's centre, which lies `pitchRadius` below the pitch point, and
// then, for the wheel, half a turn about the pitch point.
std::vector<QPointF> placed(const teeth::ToothOutline& outline, double pitchRadius, double angle,
                            bool wheel) {
    std::vector<QPointF> points;
    points.reserve(outline.points.size());
    for (const teeth::ProfilePoint& p : outline.points) {
        const QPointF q = turned({p.x, p.y}, angle) + QPointF(0.0, -pitchRadius);
        points.push_back(wheel ? -q : q);
    }
    return points;
}

QPainterPath pathThrough(const std::vector<QPointF>& points) {
    QPainterPath path;
    if (points.empty()) return path;
    path.moveTo(points.front());
    for (std::size_t k = 1; k < points.size(); ++k) path.lineTo(points[k]);
    return path;
}

QPen pen(const QColor& colour, qreal width, Qt::PenStyle style = Qt::SolidLine) {
    QPen p(colour, width, style);
    p.setCosmetic(true);
    return p;
}

QColor withAlpha(const QColor& colour, int alpha) {
    QColor c = colour;
    c.setAlpha(alpha);
    return c;
}

}  // namespace

double reliefMagnification(double largestRelief, double module) {
    if (!(largestRelief > 0.0) || !(module > 0.0)) return 1.0;
    const double wanted = kMagnifiedReliefPerModule * module / largestRelief;
    if (!(wanted >= 1.0)) return 1.0;
    const double decade = std::pow(10.0, std::floor(std::log10(wanted)));
    for (const double step : {5.0, 2.0, 1.0})
        if (step * decade <= wanted) return step * decade;
    return decade;
}

ToothPairDrawing::ToothPairDrawing(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("toothPairDrawing"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ToothPairDrawing::showTeeth(const teeth::ToothPairInputs& pair) {
    message_.clear();
    const teeth::ContactPath path = teeth::contactPath(pair);
    const teeth::PairGap gap = teeth::pairGap(pair, path);
    relieved_ = !gap.none();
    reliefScale_ = reliefMagnification(std::fmax(gap.pinion.amount, gap.wheel.amount), pair.module);

    // Each tooth's flank touches the other's at the pitch point, the roll there on its own
    // involute being xi_C for the pinion and T1T2 - xi_C for the wheel.
    struct Side {
        Gear& gear;
        const teeth::GearTeeth& teeth;
        const teeth::ReliefCurve& relief;
        double pitchRoll;
        bool wheel;
    };
    for (const Side side :
         {Side{pinion_, pair.pinion, gap.pinion, path.pitchPoint, false},
          Side{wheel_, pair.wheel, gap.wheel, path.lineOfAction - path.pitchPoint, true}}) {
        const teeth::ToothOutline relieved =
            teeth::toothOutline(pair, side.teeth, side.relief, reliefScale_, kSamplesPerFlank);
        const teeth::ToothOutline plain =
            teeth::toothOutline(pair, side.teeth, {}, 1.0, kSamplesPerFlank);
        const double rb = plain.baseRadius;
        const teeth::ProfilePoint atPitch =
            teeth::involuteFlankPoint(rb, teeth::baseHalfAngle(pair, side.teeth), side.pitchRoll);
        const double angle = std::atan2(atPitch.x, atPitch.y);
        const double pitchRadius = std::hypot(rb, side.pitchRoll);
        const double toothAngle = 2.0 * kPi / side.teeth.teeth;
        Gear& gear = side.gear;
        gear.centre = side.wheel ? QPointF(0.0, pitchRadius) : QPointF(0.0, -pitchRadius);
        gear.rootRadius = plain.rootRadius;
        gear.tipRadius = plain.tipRadius;
        gear.relieved = placed(relieved, pitchRadius, angle, side.wheel);
        gear.plain = placed(plain, pitchRadius, angle, side.wheel);
        gear.beside = {placed(relieved, pitchRadius, angle - toothAngle, side.wheel),
                       placed(relieved, pitchRadius, angle + toothAngle, side.wheel)};
    }

    // The path of contact on the line of action, which rises at alpha_w through the pitch point.
    const QPointF along(std::cos(pair.operatingPressureAngle),
                        std::sin(pair.operatingPressureAngle));
    pathStart_ = along * (path.start - path.pitchPoint);
    pathEnd_ = along * (path.end - path.pitchPoint);
    const double m = pair.module;
    const double below = pinion_.centre.y() + pinion_.rootRadius - 0.3 * m;
    const double above = wheel_.centre.y() - wheel_.rootRadius + 0.3 * m;
    const double across = std::fmax(std::fabs(pathStart_.x()), std::fabs(pathEnd_.x())) + 0.6 * m;
    view_ = QRectF(QPointF(-across, below), QPointF(across, above));
    update();
}

void ToothPairDrawing::showMessage(const QString& message) {
    message_ = message;
    update();
}

QString ToothPairDrawing::scaleLabel() const {
    if (!relieved_) return QStringLiteral("Sans correction de tête");
    return QStringLiteral("Corrections de tête ×%1 (profil sans correction en tirets)")
        .arg(reliefScale_, 0, 'g', 6);
}

void ToothPairDrawing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!message_.isEmpty() || view_.isEmpty()) {
        painter.setPen(QColor(0x55, 0x55, 0x55));
        painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                         message_);
        return;
    }
    const int textHeight = fontMetrics().height();
    const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4 - textHeight);
    const double scale = std::fmin(area.width() / view_.width(), area.height() / view_.height());
    // The pitch point in the middle of the area, y up.
    const QTransform world(scale, 0.0, 0.0, -scale, area.center().x() - scale * view_.center().x(),
                           area.center().y() + scale * view_.center().y());
    painter.setTransform(world);

    const QColor circles(150, 150, 150);
    for (const Gear* gear : {&pinion_, &wheel_}) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(pen(circles, 1.0));
        painter.drawEllipse(gear->centre, gear->rootRadius, gear->rootRadius);
        painter.setPen(pen(circles, 1.0, Qt::DashLine));
        painter.drawEllipse(gear->centre, gear->tipRadius, gear->tipRadius);
    }
    struct Shade {
        const Gear& gear;
        QColor colour;
    };
    for (const Shade shade : {Shade{pinion_, palette::pinion}, Shade{wheel_, palette::wheel}}) {
        painter.setPen(pen(withAlpha(shade.colour, 110), 1.0));
        painter.setBrush(withAlpha(shade.colour, 25));
        for (const Polyline& tooth : shade.gear.beside) painter.drawPath(pathThrough(tooth));
        painter.setPen(pen(shade.colour, 1.8));
        painter.setBrush(withAlpha(shade.colour, 60));
        painter.drawPath(pathThrough(shade.gear.relieved));
        if (relieved_) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(pen(shade.colour.darker(150), 1.0, Qt::DashLine));
            painter.drawPath(pathThrough(shade.gear.plain));
        }
    }
    painter.setPen(pen(palette::reference, 1.5));
    painter.drawLine(pathStart_, pathEnd_);

    // Words in pixels, beside the points they name.
    painter.resetTransform();
    const struct {
        QPointF at;
        QString name;
    } points[] = {{pathStart_, QStringLiteral("A")},
                  {QPointF(0.0, 0.0), QStringLiteral("C")},
                  {pathEnd_, QStringLiteral("E")}};
    painter.setBrush(palette::reference);
    for (const auto& point : points) {
        const QPointF at = world.map(point.at);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(at, 2.5, 2.5);
        painter.setPen(palette::reference);
        painter.drawText(at + QPointF(5.0, textHeight * 0.9), point.name);
    }
    painter.setPen(palette::wheel.darker(130));
    painter.drawText(QRectF(area.left(), area.top(), area.width(), textHeight), Qt::AlignLeft,
                     QStringLiteral("Roue"));
    painter.setPen(palette::pinion.darker(130));
    painter.drawText(QRectF(area.left(), area.bottom() - textHeight, area.width(), textHeight),
                     Qt::AlignLeft, QStringLiteral("Pignon"));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.bottom() + 2, area.width(), textHeight),
                     Qt::AlignLeft, scaleLabel());
}

}  // namespace kinevar
