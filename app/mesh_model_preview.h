// What the tooth-geometry model makes of the inputs being typed, beside the mesh model dialog: the
// tooth pair drawn with its relief, and the mesh's stiffness and static transmission error at the
// case's torque; or, while the inputs give no sound teeth, the reason in words instead.
#pragma once

#include <QString>
#include <QWidget>

#include "model/gear_pair_case.h"

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace kinevar {

class ToothPairDrawing;

class MeshModelPreview : public QWidget {
    Q_OBJECT

public:
    explicit MeshModelPreview(QWidget* parent = nullptr);

    // The inputs as entered (the form's and the dialog's), derived and checked here.
    void showCase(const GearPairCase& enteredInputs);
    // The reason the inputs give no teeth, in place of the drawing and the charts.
    void showProblem(const QString& reason);

    ToothPairDrawing* drawing() const { return drawing_; }
    // The reason shown, empty while the teeth are drawn.
    QString problem() const;

private:
    ToothPairDrawing* drawing_;
    QLabel* problem_;
    QStackedLayout* pages_;
};

}  // namespace kinevar
