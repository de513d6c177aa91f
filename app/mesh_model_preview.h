// What the tooth-geometry model makes of the inputs being typed, in the mesh model dialog: the
// mesh's stiffness and static transmission error at the case's torque, and the tooth pair drawn
// with its relief (a widget of its own, which the dialog places under its fields); or, while the
// inputs give no sound teeth, the reason in words instead of the charts.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "model/gear_pair_case.h"
#include "tooth_pair_drawing.h"

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace kinevar {

class ChartView;
class CurveChart;

class MeshModelPreview : public QWidget {
    Q_OBJECT

public:
    explicit MeshModelPreview(QWidget* parent = nullptr);
    ~MeshModelPreview() override;

    // The inputs as entered (the form's and the dialog's), derived and checked here.
    void showCase(const GearPairCase& enteredInputs);
    // The reason the inputs give no teeth, in place of the drawing and the charts.
    void showProblem(const QString& reason);

    // The drawing, without parent until the dialog lays it out.
    ToothPairDrawing* drawing() const { return drawing_; }
    // The mesh stiffness and the static transmission error at the case's motor torque, as
    // last drawn; none before the first sound inputs.
    std::vector<CurveChart*> charts() const;
    // The reason shown, empty while the teeth are drawn.
    QString problem() const;

private:
    void showCharts(std::vector<CurveChart*> charts);

    QPointer<ToothPairDrawing> drawing_;  // deleted here only while no layout has taken it
    QVBoxLayout* chartsLayout_;
    std::vector<ChartView*> chartViews_;
    QLabel* problem_;
    QStackedLayout* pages_;
};

}  // namespace kinevar
