// The settings of a sweep as the window shows them: the speeds, the directions, how each point
// starts and settles, the step and the workers, with the command line's defaults. Reading them
// refuses what the command line refuses, naming the field and the value.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "sweep/sweep_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kinevar {

struct SweepRequest {
    SweepSettings settings;
    int jobs = 1;  // worker threads
};

// A refused setting: a French message naming the field and its value, and the field.
struct SweepInputRefusal {
    QString message;
    QWidget* field = nullptr;
};

class SweepInputs : public QWidget {
    Q_OBJECT

public:
    // Shows the defaults, with every worker of the machine.
    explicit SweepInputs(QWidget* parent = nullptr);

    void show(const SweepRequest& request);
    // The settings as typed and checked by the sweep's own checks, or why they are refused.
    std::optional<SweepRequest> read(SweepInputRefusal* refusal = nullptr) const;
    // The field of a setting by its key in a case file's [sweep] table ("from", "count"...), or
    // "jobs"; nullptr for a key the window does not show.
    QWidget* field(const QString& key) const;
    // "« Vitesse de départ [tr/min] » = 0" for a message about the setting under `key`.
    QString named(const QString& key) const;
    // A setting the sweep's own checks refused: its name and value, why, and its field.
    SweepInputRefusal refusalOf(const SweepSettingProblem& problem) const;

signals:
    // A setting was changed by the user (edited and left, or chosen).
    void edited();

private:
    QLineEdit* from_;
    QLineEdit* to_;
    QLineEdit* count_;
    QComboBox* spacing_;
    QComboBox* directions_;
    QComboBox* start_;
    QLineEdit* stepsPerMesh_;
    QLineEdit* tolerance_;
    QComboBox* step_;
    QCheckBox* refine_;
    QLineEdit* jobs_;
};

}  // namespace kinevar
