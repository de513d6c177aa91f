// The settings of a sweep as the window shows them: the speeds, the directions, how each point
// starts and settles, the step, the workers and a family of curves, with the command line's
// defaults. Reading them refuses what the command line refuses, naming the field and the value.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "api/kinevar_sweep.h"  // SweepFamily: one curve per value of an input (--vary)
#include "caseio/sweep_table.h"
#include "sweep/sweep_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kinevar {

struct SweepRequest {
    SweepSettings settings;
    int jobs = 1;  // worker threads
    SweepFamily family;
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
    // Shows the settings of a case file's [sweep] table over the ones shown, as the command line
    // takes them (vary as the family); returns a French sentence for each entry it cannot take.
    QStringList showTable(const std::vector<SweepTableEntry>& entries);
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
    QComboBox* family_;  // "aucune", then the inputs a sweep may vary
    QLineEdit* familyValues_;
};

// The inputs a family may vary in the window: the numeric inputs the periodic mesh model reads,
// but those the sweep sets itself (speed, steps per turn, turns).
std::vector<std::string> familyInputKeys();

}  // namespace kinevar
