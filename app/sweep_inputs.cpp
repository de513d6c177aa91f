#include "sweep_inputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <algorithm>

#include "api/kinevar_sweep.h"
#include "field_text.h"
#include "model/case_fields.h"

namespace kinevar {
namespace {

template <typename Widget>
Widget* withName(Widget* widget, const char* key) {
    widget->setObjectName(QString::fromLatin1(key));
    return widget;
}

QComboBox* choices(const char* key, const QStringList& items) {
    auto* list = withName(new QComboBox, key);
    list->addItems(items);
    return list;
}

// The label of a field, which the messages quote.
QString labelOf(const QWidget* field) {
    return field->property("label").toString();
}

}  // namespace

SweepInputs::SweepInputs(QWidget* parent)
    : QWidget(parent),
      from_(withName(new QLineEdit, "from")),
      to_(withName(new QLineEdit, "to")),
      count_(withName(new QLineEdit, "count")),
      spacing_(choices("spacing", {QStringLiteral("logarithmique"), QStringLiteral("linéaire")})),
      // In the order of SweepDirections.
      directions_(choices("direction", {QStringLiteral("montée"), QStringLiteral("descente"),
                                        QStringLiteral("les deux")})),
      // In the order of SweepStart.
      start_(choices("start", {QStringLiteral("continuation (point précédent)"),
                               QStringLiteral("statique (chaque point)")})),
      stepsPerMesh_(withName(new QLineEdit, "steps_per_mesh")),
      tolerance_(withName(new QLineEdit, "tolerance")),
      step_(choices("step", {QStringLiteral("rapide"), QStringLiteral("exact (dense)")})),
      refine_(withName(new QCheckBox(QStringLiteral("Points autour des croisements")), "refine")),
      jobs_(withName(new QLineEdit, "jobs")),
      family_(withName(new QComboBox, "family")),
      familyValues_(withName(new QLineEdit, "vary")) {
    auto* layout = new QFormLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto row = [layout](const QString& label, QWidget* field) {
        field->setProperty("label", label);
        layout->addRow(label, field);
    };
    row(QStringLiteral("Vitesse de départ [tr/min]"), from_);
    row(QStringLiteral("Vitesse d'arrivée [tr/min]"), to_);
    row(QStringLiteral("Nombre de vitesses"), count_);
    row(QStringLiteral("Espacement"), spacing_);
    row(QStringLiteral("Sens"), directions_);
    row(QStringLiteral("Départ"), start_);
    row(QStringLiteral("Pas par période d'engrènement"), stepsPerMesh_);
    row(QStringLiteral("Tolérance [fraction de la force statique]"), tolerance_);
    row(QStringLiteral("Pas de calcul"), step_);
    refine_->setProperty("label", refine_->text());
    layout->addRow(refine_);
    row(QStringLiteral("Fils de calcul"), jobs_);
    family_->addItem(QStringLiteral("aucune (une seule courbe)"));
    for (const std::string& key : familyInputKeys()) {
        const InputField& input = *findInputField(key);
        family_->addItem(
            QStringLiteral("%1 : %2 (%3)")
                .arg(QString::fromStdString(key),
                     QString::fromUtf8(input.label.data(), qsizetype(input.label.size())),
                     QString::fromUtf8(input.group.data(), qsizetype(input.group.size()))),
            QString::fromStdString(key));
    }
    row(QStringLiteral("Famille : entrée variée"), family_);
    row(QStringLiteral("Famille : valeurs"), familyValues_);
    familyValues_->setPlaceholderText(QStringLiteral("par exemple 0.05 ; 0.1 ; 0.2"));
    const QString familyTip = QStringLiteral(
        "Une courbe par valeur d'une entrée du cas (l'option --vary de kinevar-cli sweep) : "
        "valeurs séparées par des points-virgules, dans les unités du formulaire.");
    family_->setToolTip(familyTip);
    familyValues_->setToolTip(familyTip);

    stepsPerMesh_->setToolTip(
        QStringLiteral("Au moins ce nombre de pas par période d'engrènement ; plus aux basses "
                       "vitesses, pour que le mode le plus haut ait 25 pas par période."));
    tolerance_->setToolTip(
        QStringLiteral("Un point est établi quand deux paires de tours successifs s'accordent à "
                       "cette fraction de la force statique près (au plus 60 tours)."));
    refine_->setToolTip(
        QStringLiteral("9 vitesses à ±3 % autour de chaque vitesse où un ordre d'engrènement 1 à 3 "
                       "rencontre un mode propre : un pic étroit qu'une grille manquerait."));
    start_->setToolTip(
        QStringLiteral("Continuation : chaque point part de l'état établi du précédent (montée et "
                       "descente montrent les sauts). Statique : chaque point part de la "
                       "déflexion statique."));
    // A static start runs every point alone: there are no directions to choose.
    connect(start_, &QComboBox::currentIndexChanged, this,
            [this](int start) { directions_->setEnabled(start == int(SweepStart::Continuation)); });

    for (QLineEdit* edit : {from_, to_, count_, stepsPerMesh_, tolerance_, jobs_, familyValues_})
        connect(edit, &QLineEdit::editingFinished, this, &SweepInputs::edited);
    for (QComboBox* list : {spacing_, directions_, start_, step_, family_})
        connect(list, &QComboBox::activated, this, &SweepInputs::edited);
    connect(refine_, &QCheckBox::clicked, this, &SweepInputs::edited);

    show(SweepRequest{SweepSettings{}, machineWorkerCount(), SweepFamily{}});
}

void SweepInputs::show(const SweepRequest& request) {
    const SweepSettings& s = request.settings;
    from_->setText(realText(s.fromRpm));
    to_->setText(realText(s.toRpm));
    count_->setText(integerText(s.count));
    spacing_->setCurrentIndex(s.linear ? 1 : 0);
    directions_->setCurrentIndex(int(s.directions));
    start_->setCurrentIndex(int(s.start));
    stepsPerMesh_->setText(integerText(s.stepsPerMesh));
    tolerance_->setText(realText(s.tolerance));
    step_->setCurrentIndex(s.method == StepMethod::Dense ? 1 : 0);
    refine_->setChecked(s.refine);
    jobs_->setText(integerText(request.jobs));
    const int family = family_->findData(QString::fromStdString(request.family.key));
    family_->setCurrentIndex(std::max(family, 0));
    QStringList values;
    for (double value : request.family.values) values << realText(value);
    familyValues_->setText(values.join(QStringLiteral(" ; ")));
}

QStringList SweepInputs::showTable(const std::vector<SweepTableEntry>& entries) {
    QStringList problems;
    for (const SweepTableEntry& entry : entries) {
        const QString key = QString::fromStdString(entry.key);
        const QString text = QString::fromStdString(entry.text);
        const auto refuse = [&](const QString& why) {
            problems << QStringLiteral("« %1 » = %2 (ligne %3) : %4")
                            .arg(key, text)
                            .arg(entry.line)
                            .arg(why);
        };
        const bool number = entry.kind == SweepTableEntry::Kind::Number;
        const bool flag = entry.kind == SweepTableEntry::Kind::Boolean;
        const bool words = entry.kind == SweepTableEntry::Kind::Text;
        const auto setIndex = [&](QComboBox* list, int index) {
            if (index < 0) return refuse(QStringLiteral("valeur inconnue."));
            list->setCurrentIndex(index);
        };
        if (auto* edit = qobject_cast<QLineEdit*>(field(key));
            edit && key != QLatin1String("jobs") && key != QLatin1String("vary")) {
            if (!number)
                refuse(QStringLiteral("un nombre est attendu."));
            else
                edit->setText(text);
        } else if (key == QLatin1String("linear") && flag) {
            spacing_->setCurrentIndex(text == QLatin1String("true") ? 1 : 0);
        } else if (key == QLatin1String("dense") && flag) {
            step_->setCurrentIndex(text == QLatin1String("true") ? 1 : 0);
        } else if (key == QLatin1String("no_refine") && flag) {
            refine_->setChecked(text != QLatin1String("true"));
        } else if (key == QLatin1String("direction") && words) {
            SweepDirections directions{};
            setIndex(directions_,
                     parseDirectionsKey(entry.text, directions) ? int(directions) : -1);
        } else if (key == QLatin1String("start") && words) {
            SweepStart start{};
            setIndex(start_, parseStartKey(entry.text, start) ? int(start) : -1);
        } else if (key == QLatin1String("vary") && words) {
            const qsizetype equals = text.indexOf(QLatin1Char('='));
            const int family = equals < 0 ? -1 : family_->findData(text.left(equals).trimmed());
            if (family < 0) {
                refuse(
                    QStringLiteral("la forme nom=v1,v2,... est attendue, avec une entrée "
                                   "qu'un balayage peut faire varier."));
                continue;
            }
            family_->setCurrentIndex(family);
            familyValues_->setText(
                text.mid(equals + 1).split(QLatin1Char(',')).join(QStringLiteral(" ; ")));
        } else {
            refuse(
                QStringLiteral("clé ou type inattendu ; la table [sweep] accepte from, to, "
                               "count, linear, direction, start, steps_per_mesh, tolerance, "
                               "dense, no_refine et vary."));
        }
    }
    return problems;
}

QWidget* SweepInputs::field(const QString& key) const {
    return findChild<QWidget*>(key);
}

QString SweepInputs::named(const QString& key) const {
    const QWidget* widget = field(key);
    const auto* edit = qobject_cast<const QLineEdit*>(widget);
    return QStringLiteral("« %1 » = %2").arg(labelOf(widget), edit->text().trimmed());
}

SweepInputRefusal SweepInputs::refusalOf(const SweepSettingProblem& problem) const {
    const QString key = QString::fromStdString(problem.key);
    return {named(key) + QStringLiteral(" : ") + QString::fromStdString(problem.why), field(key)};
}

std::optional<SweepRequest> SweepInputs::read(SweepInputRefusal* refusal) const {
    const auto refuse = [refusal](QWidget* field, const QString& message) {
        if (refusal) *refusal = {message, field};
        return std::nullopt;
    };
    SweepRequest request;
    SweepSettings& s = request.settings;
    // Texts that are no numbers first, in the order of the fields.
    const auto real = [&](QLineEdit* edit, double& value) {
        const auto parsed = parseRealText(edit->text());
        if (parsed.ok()) value = parsed.value;
        return parsed.error;
    };
    const auto integer = [&](QLineEdit* edit, int& value) {
        const auto parsed = parseIntegerText(edit->text());
        if (parsed.ok()) value = parsed.value;
        return parsed.error;
    };
    const struct {
        QLineEdit* edit;
        double* real;
        int* integer;
    } texts[] = {{from_, &s.fromRpm, nullptr},        {to_, &s.toRpm, nullptr},
                 {count_, nullptr, &s.count},         {stepsPerMesh_, nullptr, &s.stepsPerMesh},
                 {tolerance_, &s.tolerance, nullptr}, {jobs_, nullptr, &request.jobs}};
    for (const auto& text : texts) {
        const FieldTextError error =
            text.real ? real(text.edit, *text.real) : integer(text.edit, *text.integer);
        if (error != FieldTextError::None)
            return refuse(text.edit,
                          QStringLiteral("« %1 » : %2")
                              .arg(labelOf(text.edit),
                                   fieldTextReason(error, !text.real, text.edit->text())));
    }
    s.linear = spacing_->currentIndex() == 1;
    s.directions = SweepDirections(directions_->currentIndex());
    s.start = SweepStart(start_->currentIndex());
    s.method = step_->currentIndex() == 1 ? StepMethod::Dense : StepMethod::Fast;
    s.refine = refine_->isChecked();

    // Then the sweep's own checks, whose reasons the command line gives too.
    for (const SweepSettingProblem& problem : checkSweepSettings(s)) {
        if (!field(QString::fromStdString(problem.key)))
            continue;  // a setting the window leaves at its default
        const SweepInputRefusal refused = refusalOf(problem);
        return refuse(refused.field, refused.message);
    }
    if (request.jobs < 1)
        return refuse(jobs_,
                      named(QStringLiteral("jobs")) + QStringLiteral(" : il faut au moins 1 fil."));

    request.family.key = family_->currentData().toString().toStdString();
    if (request.family.key.empty()) return request;
    const QString valuesLabel = labelOf(familyValues_);
    for (const QString& text : familyValues_->text().split(QLatin1Char(';'))) {
        const auto parsed = parseRealText(text);
        if (!parsed.ok())
            return refuse(familyValues_, QStringLiteral("« %1 » : %2")
                                             .arg(valuesLabel, fieldTextReason(parsed.error, false,
                                                                               text.trimmed())));
        std::vector<double>& values = request.family.values;
        if (std::find(values.begin(), values.end(), parsed.value) != values.end())
            return refuse(familyValues_,
                          QStringLiteral("« %1 » : la valeur %2 est donnée deux fois.")
                              .arg(valuesLabel, realText(parsed.value)));
        values.push_back(parsed.value);
    }
    return request;
}

std::vector<std::string> familyInputKeys() {
    std::vector<std::string> keys;
    for (const InputField& input : inputFields()) {
        const bool numeric = input.type == FieldType::Real || input.type == FieldType::Integer;
        // The sweep sets these itself: the speed of each point, its steps and its turns.
        const bool setBySweep = input.key == "inputSpeedRpm" || input.key == "pointsPerTurn" ||
                                input.key == "turnCount";
        const bool swept = modelReads(input, MeshModelKind::Periodic) ||
                           modelReads(input, MeshModelKind::Geometric);
        if (numeric && !setBySweep && swept) keys.emplace_back(input.key);
    }
    return keys;
}

}  // namespace kinevar
