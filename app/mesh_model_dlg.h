// "Modèle d'engrènement…": the mesh model of the case and its three inputs, which the form has no
// fields for, and the window's "Pas rapide" setting. The inputs go through the same data exchange
// as the form's fields and are checked as a run checks them before the dialog closes.
#pragma once

#include <QDialog>
#include <vector>

#include "model/gear_pair_case.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTimer;

namespace kinevar {

class DataExchange;
class MeshModelPreview;

class CMeshModelDlg : public QDialog {
    Q_OBJECT
public:
    // `formCase` is the form's case: its mesh inputs are shown, and its geometry (pitch and
    // contact angles) decides how wide a stiffness transition may be. `fastStep` is the window's
    // setting for the next runs.
    CMeshModelDlg(const GearPairCase& formCase, bool fastStep, QWidget* parent = nullptr);

    // The form's case with the mesh inputs as accepted.
    const GearPairCase& gearCase() const { return case_; }
    bool fastStep() const { return fastStep_; }

    // Loading (false) shows the case; saving (true) reads the fields into it, reporting a text
    // that does not parse as the form does.
    bool UpdateData(bool saveAndValidate = true);

    // The tooth-geometry model's drawing and charts, beside the inputs while that model is
    // chosen.
    MeshModelPreview* preview() const { return preview_; }
    // Brings the preview up to the fields at once when an edit is waiting for it (typing
    // restarts a short wait, so that the preview follows the text without redrawing every key).
    void flushPreview();

public slots:
    // "OK": every field parses and the periodic model's inputs pass the run's checks.
    void accept() override;

private:
    void DoDataExchange(DataExchange& dx);
    // What the model reads: each model's own inputs go grey for the others, and the fast step
    // for the classic model.
    void showModelInputs();
    bool acceptMeshInputs();
    void fitToContent();
    void schedulePreview();
    // The fields as they stand, read into a copy of the case, on the preview.
    void refreshPreview();

    GearPairCase case_;
    bool fastStep_;
    QComboBox* model_;
    QLineEdit* ratio_;
    QLineEdit* width_;
    QCheckBox* tensile_;
    std::vector<QLineEdit*> toothEdits_;  // the tooth-geometry model's numeric inputs
    QComboBox* shape_;                    // its relief shape
    QCheckBox* fast_;
    MeshModelPreview* preview_;
    QTimer* previewTimer_;
};

// Copies the mesh model and its inputs (the inputs after the form's) from one case to another.
void copyMeshModelInputs(const GearPairCase& from, GearPairCase& to);

}  // namespace kinevar
