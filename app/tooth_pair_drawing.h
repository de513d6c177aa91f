// A drawing of one tooth pair in contact at the pitch point: the pinion's tooth below, the
// wheel's above, their neighbours in a lighter shade, the root and tip circles, and the path of
// contact on the line of action from A (the wheel's tip) to E (the pinion's tip). Tip relief is a
// few micrometres on teeth of millimetres: it is drawn magnified by a round factor that the
// drawing states, beside the unmodified profile in dashes.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "teeth/tooth_pair_inputs.h"

namespace kinevar {

class ToothPairDrawing : public QWidget {
    Q_OBJECT

public:
    explicit ToothPairDrawing(QWidget* parent = nullptr);

    // Draws the teeth of a pair that the checks accept.
    void showTeeth(const teeth::ToothPairInputs& pair);
    // Draws no teeth, only `message` (teeth that the checks refuse, a field that does not parse).
    void showMessage(const QString& message);

    // How many times the drawn relief is magnified (1 without relief), and the drawing's words
    // for it.
    double reliefScale() const { return reliefScale_; }
    QString scaleLabel() const;
    const QString& message() const { return message_; }

    QSize sizeHint() const override { return {420, 260}; }
    QSize minimumSizeHint() const override { return {260, 170}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    using Polyline = std::vector<QPointF>;  // [m], the pitch point at the origin, y up
    struct Gear {
        QPointF centre;
        double rootRadius = 0.0, tipRadius = 0.0;
        Polyline relieved;             // the tooth in contact, relief magnified
        Polyline plain;                // the same without relief
        std::vector<Polyline> beside;  // its neighbours, one pitch either side
    };

    Gear pinion_, wheel_;
    QPointF pathStart_, pathEnd_;  // A and E [m]
    QRectF view_;                  // what is shown [m]
    double reliefScale_ = 1.0;
    bool relieved_ = false;
    QString message_;
};

// The magnification that brings the larger of two reliefs [m] to about a quarter of the module:
// 1, 2 or 5 times a power of ten, at least 1.
double reliefMagnification(double largestRelief, double module);

}  // namespace kinevar
