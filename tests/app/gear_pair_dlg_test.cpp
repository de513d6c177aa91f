// The input form on the real dialog: what it shows, the data exchange, the keyboard, the About
// box, and runs answered through the progress and save dialogs.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <bit>
#include <cstdint>
#include <limits>

#include "caseio/case_input.h"
#include "check/case_validation.h"
#include "form_template.h"
#include "gear_pair_dlg.h"
#include "mesh_model_dlg.h"
#include "modal_answers.h"
#include "model/case_fields.h"
#include "model/derive_parameters.h"
#include "sim/simulation_run.h"

using namespace kinevar;
using kinevar::test::ModalAnswers;

namespace {

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QLineEdit* edit(const CGearPairDlg& dlg, const char* key) {
    return dlg.findChild<QLineEdit*>(QString::fromLatin1(key));
}

QPushButton* button(const CGearPairDlg& dlg, const char* name) {
    return dlg.findChild<QPushButton*>(QString::fromLatin1(name));
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A small case, typed on the form and given to the command line as the same settings. The
// torque is typed negative and a friction with a comma, as a user might.
const QList<QPair<const char*, QString>> kSmallCase = {{"pointsPerTurn", "400"},
                                                       {"turnCount", "1"},
                                                       {"motorTorque", "-120"},
                                                       {"loadTorque", "137,14"},
                                                       {"friction2", "0,05"}};

void typeCase(const CGearPairDlg& dlg, const QList<QPair<const char*, QString>>& values) {
    for (const auto& [key, text] : values) edit(dlg, key)->setText(text);
}

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

QStringList fieldTexts(const CGearPairDlg& dlg) {
    QStringList texts;
    for (const InputField& field : inputFields().first(kFormInputCount))
        texts << edit(dlg, std::string(field.key).c_str())->text();
    return texts;
}

// The form shown and active, so that its shortcuts reach it.
void showActive(CGearPairDlg& dlg) {
    dlg.show();
    dlg.activateWindow();
    if (!QTest::qWaitForWindowActive(&dlg)) qFatal("the form never became active");
}

QStringList resultFiles(const QString& base) {
    return {base + "_dep.txt", base + "_vit.txt", base + "_acc.txt", base + "_sommaire.txt",
            base + "_cas.toml"};
}

// What a user sets in the mesh model dialog.
struct MeshModelEntry {
    MeshModelKind model = MeshModelKind::Periodic;
    QString ratio = "0.57";
    QString width = "0.1";
    bool tensile = false;
    bool fastStep = false;
};

void fillMeshModel(QDialog& dialog, const MeshModelEntry& entry) {
    dialog.findChild<QComboBox*>("meshModel")->setCurrentIndex(int(entry.model));
    dialog.findChild<QLineEdit*>("singleContactRatio")->setText(entry.ratio);
    dialog.findChild<QLineEdit*>("transitionWidth")->setText(entry.width);
    dialog.findChild<QCheckBox*>("tensileContact")->setChecked(entry.tensile);
    dialog.findChild<QCheckBox*>("fastStep")->setChecked(entry.fastStep);
}

// Answers the mesh model dialog with `entry` and "OK", once the dialog has been filled: the
// dialog's own messages are answered meanwhile.
void answerMeshModel(ModalAnswers& answers, const MeshModelEntry& entry) {
    answers.otherDialog = [entry](QDialog& dialog) {
        fillMeshModel(dialog, entry);
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    };
}

bool sameHistories(const RunHistories& a, const RunHistories& b) {
    if (a.n != b.n || a.stepCount != b.stepCount) return false;
    const std::size_t count = std::size_t(a.n) * std::size_t(a.stepCount);
    return std::equal(a.displacement.get(), a.displacement.get() + count, b.displacement.get()) &&
           std::equal(a.contactForce.get(), a.contactForce.get() + a.stepCount - 1,
                      b.contactForce.get());
}

}  // namespace

class GearPairDlgTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensOnTheDefaults();
    void layoutNeitherOverlapsNorClips();
    void everyFieldRoundTrips();
    void typedText_data();
    void typedText();
    void firstRefusedFieldInExchangeOrder();
    void refusedCaseStillShowsNormalisedValues();
    void savedRunMatchesCommandLine();
    void writeErrorNamesTheFile();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void keyboardClosesTheForm_data();
    void keyboardClosesTheForm();
    void f1OpensTheAboutBox();
    void openCase_data();
    void openCase();
    void saveCase_data();
    void saveCase();
    void meshModelDialogChecks_data();
    void meshModelDialogChecks();
    void meshModelTravelsWithTheCase();
    void fastStepAppliesToPeriodicRuns_data();
    void fastStepAppliesToPeriodicRuns();

private:
    QString scratch(const QString& name);
    std::unique_ptr<QTemporaryDir> tmp_;
};

void GearPairDlgTest::initTestCase() {
    // A French default locale must change nothing: "." shown, "." and "," read.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QDir().mkpath(KINEVAR_TEST_TMP);
    tmp_ = std::make_unique<QTemporaryDir>(QStringLiteral(KINEVAR_TEST_TMP "/form-XXXXXX"));
    QVERIFY(tmp_->isValid());
}

QString GearPairDlgTest::scratch(const QString& name) {
    const QString folder = tmp_->filePath(name);
    QDir().mkpath(folder);
    return folder;
}

void GearPairDlgTest::opensOnTheDefaults() {
    CGearPairDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Kinevar 1.0"));

    const GearPairCase defaults;
    for (const InputField& field : inputFields().first(kFormInputCount)) {
        const std::string key(field.key);
        QCOMPARE(edit(dlg, key.c_str())->text(),
                 QString::fromStdString(fieldValueText(defaults, key)));
        QCOMPARE(dlg.findChild<QLabel*>("label_" + qText(field.key))->text(), qText(field.label));
    }
    QCOMPARE(edit(dlg, "pinionTeeth")->text(), QStringLiteral("35"));
    QCOMPARE(edit(dlg, "loadTorque")->text(), QStringLiteral("114.28"));

    // The nine inputs no model reads are greyed, label and field, and say so; every field names
    // its key, and the driving gear's damping says that it is the mesh's.
    QStringList greyed;
    for (const InputField& field : inputFields().first(kFormInputCount)) {
        QLineEdit* input = edit(dlg, std::string(field.key).c_str());
        QLabel* label = dlg.findChild<QLabel*>("label_" + qText(field.key));
        const bool read = field.readers != InputReaders::NoModel;
        QCOMPARE(input->isEnabled(), read);
        QCOMPARE(label->isEnabled(), read);
        QVERIFY(input->toolTip().startsWith(qText(field.key)));
        QCOMPARE(label->toolTip(), input->toolTip());
        QCOMPARE(input->toolTip().contains(QStringLiteral("aucun modèle")), !read);
        if (!read) greyed << qText(field.key);
    }
    QCOMPARE(greyed, QStringList({"pinionPoisson", "wheelPoisson", "wheelDampingCoef",
                                  "pinionYoung", "wheelYoung", "shaft1Density", "shaft2Density",
                                  "shaft1DampingCoef", "shaft2DampingCoef"}));
    QVERIFY(edit(dlg, "pinionDampingCoef")
                ->toolTip()
                .contains(QStringLiteral("amortissement de l'engrènement")));

    // Focus starts on "Annuler", no button is the default, and Tab follows the form's order.
    QCOMPARE(dlg.focusWidget(), button(dlg, "cancelButton"));
    for (QPushButton* push : dlg.findChildren<QPushButton*>())
        QVERIFY(!push->isDefault() && !push->autoDefault());
    QStringList chain;
    QWidget* widget = button(dlg, "cancelButton");
    do {
        if (widget->focusPolicy() & Qt::TabFocus) chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != button(dlg, "cancelButton"));
    QStringList expected;
    for (int id : formTabOrder()) {
        if (id == kCancelControl)
            expected << "cancelButton";
        else if (id == kCalculateControl)
            expected << "calculateButton";
        else if (id == kMeshModelControl)
            expected << "meshModelButton";
        else if (id == kSweepControl)
            expected << "sweepButton";
        else
            for (const FormField& field : formFields())
                if (field.controlId == id) expected << qText(field.key);
    }
    QCOMPARE(chain, expected);
}

// Every label shows its whole text, and no two controls (labels, pictures, edits, buttons) cover
// each other.
void GearPairDlgTest::layoutNeitherOverlapsNorClips() {
    CGearPairDlg dlg;
    QList<QWidget*> controls;
    for (QLabel* label : dlg.findChildren<QLabel*>()) {
        controls << label;
        if (label->pixmap().isNull())
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->text()));
    }
    for (QLineEdit* line : dlg.findChildren<QLineEdit*>()) controls << line;
    for (QPushButton* push : dlg.findChildren<QPushButton*>()) controls << push;
    QCOMPARE(controls.size(), 44 + 44 + 1 + 5 + 4);
    // The mesh model button names either model in full.
    QPushButton* meshModel = button(dlg, "meshModelButton");
    for (MeshModelKind kind : {MeshModelKind::Classic, MeshModelKind::Periodic}) {
        dlg.gearCase().meshModel = kind;
        dlg.UpdateData(false);
        QVERIFY2(
            meshModel->fontMetrics().horizontalAdvance(meshModel->text()) + 8 <= meshModel->width(),
            qPrintable(meshModel->text()));
    }
    QCOMPARE(meshModel->text(), QStringLiteral("Engrènement périodique…"));
    for (int i = 0; i < controls.size(); ++i) {
        QVERIFY(dlg.rect().contains(controls[i]->geometry()));
        for (int j = i + 1; j < controls.size(); ++j)
            QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                     qPrintable(controls[i]->objectName() + " / " + controls[j]->objectName()));
    }
}

void GearPairDlgTest::everyFieldRoundTrips() {
    CGearPairDlg dlg;
    GearPairCase awkward;
    int i = 0;
    int r = 0;
    // Values whose shortest text is long, tiny, huge, negative or signed zero.
    const double reals[] = {
        0.1,     -2.5e-7, 1.7976931348623157e308, 4.9e-324, 123456789.125, -0.0, 1.0 / 3, 3.2e8,
        -1e-300, 2.0 / 3, 6.02214076e23};
    const std::int32_t integers[] = {std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max(), -1, 0};
    for (const InputField& field : inputFields().first(kFormInputCount)) {
        if (field.type == FieldType::Integer) {
            awkward.*(field.integer) = integers[i++ % 4];
        } else {
            awkward.*(field.real) = reals[r % 11] + (r < 11 ? 0.0 : r);
            ++r;
        }
    }
    dlg.gearCase() = awkward;
    QVERIFY(dlg.UpdateData(false));
    dlg.gearCase() = GearPairCase{};
    ModalAnswers answers(&dlg);
    QVERIFY(dlg.UpdateData(true));
    QCOMPARE(answers.messages, QStringList());
    for (const InputField& field : inputFields().first(kFormInputCount)) {
        if (field.type == FieldType::Integer)
            QCOMPARE(dlg.gearCase().*(field.integer), awkward.*(field.integer));
        else
            QVERIFY2(std::bit_cast<std::uint64_t>(dlg.gearCase().*(field.real)) ==
                         std::bit_cast<std::uint64_t>(awkward.*(field.real)),
                     field.key.data());
    }
    QCOMPARE(edit(dlg, "pointsPerTurn")->text(), QStringLiteral("-2147483648"));
}

void GearPairDlgTest::typedText_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("labelAndGroup");
    const QString width = "« Largeur F [mm] » (Roue motrice, Définition)";
    const QString teeth = "« Nombre de dents » (Roue menée, Définition)";
    QTest::newRow("comma") << "pinionWidthMm"
                           << "1,5" << true << 1.5 << width;
    QTest::newRow("blanks, exponent") << "pinionWidthMm"
                                      << " 2.5E3 " << true << 2500.0 << width;
    QTest::newRow("bare fraction") << "pinionWidthMm"
                                   << ".5" << true << 0.5 << width;
    QTest::newRow("plus sign") << "wheelTeeth"
                               << "+7" << true << 7.0 << teeth;
    QTest::newRow("empty") << "pinionWidthMm"
                           << "" << false << 0.0 << width;
    QTest::newRow("letters") << "pinionWidthMm"
                             << "abc" << false << 0.0 << width;
    QTest::newRow("trailing garbage") << "pinionWidthMm"
                                      << "3.5x" << false << 0.0 << width;
    QTest::newRow("two separators") << "pinionWidthMm"
                                    << "1,000.5" << false << 0.0 << width;
    QTest::newRow("nan") << "pinionWidthMm"
                         << "nan" << false << 0.0 << width;
    QTest::newRow("inf") << "pinionWidthMm"
                         << "inf" << false << 0.0 << width;
    QTest::newRow("beyond double") << "pinionWidthMm"
                                   << "1e400" << false << 0.0 << width;
    QTest::newRow("real in integer") << "wheelTeeth"
                                     << "3.5" << false << 0.0 << teeth;
    QTest::newRow("beyond int") << "wheelTeeth"
                                << "2147483648" << false << 0.0 << teeth;
    QTest::newRow("friction") << "friction2"
                              << "x" << false << 0.0
                              << "« 2 » (Transmission, Coefficients de frottement)";
}

// Text typed into a field, read by a run: a value that parses reaches the case; one that does
// not stops the run before anything is derived, with a message naming the field, and the field
// gets the focus with its text selected.
void GearPairDlgTest::typedText() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    QFETCH(QString, labelAndGroup);

    CGearPairDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QLineEdit* field = edit(dlg, key.toLatin1().constData());
    field->setText(text);
    if (accepted) {
        QVERIFY(dlg.UpdateData(true));
        const InputField& input = *findInputField(key.toStdString());
        QCOMPARE(input.type == FieldType::Integer ? double(dlg.gearCase().*(input.integer))
                                                  : dlg.gearCase().*(input.real),
                 value);
        return;
    }
    edit(dlg, "pinionTeeth")->setText("10");  // read before the bad field, yet not kept
    ModalAnswers answers(&dlg);
    button(dlg, "calculateButton")->click();
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.messages[0].startsWith(labelAndGroup), qPrintable(answers.messages[0]));
    if (!text.isEmpty()) QVERIFY(answers.messages[0].contains("« " + text + " »"));
    QVERIFY(answers.progressLabels.isEmpty());
    QCOMPARE(dlg.gearCase().pinionTeeth, 35);
    QCOMPARE(edit(dlg, "pinionTeeth")->text(), QStringLiteral("10"));  // nothing was derived
    QCOMPARE(dlg.focusWidget(), field);
    QCOMPARE(field->selectedText(), field->text());
}

// The exchange reads the fields in the form's own order, which is neither the tab order nor the
// record's: the pressure angle comes before the module.
void GearPairDlgTest::firstRefusedFieldInExchangeOrder() {
    CGearPairDlg dlg;
    typeCase(dlg, {{"moduleMm", "x"}, {"pressureAngleDeg", "y"}});
    ModalAnswers answers(&dlg);
    QVERIFY(!dlg.UpdateData(true));
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.messages[0].startsWith("« Anglr pres. [degré] »"),
             qPrintable(answers.messages[0]));
}

// The derivation shows the normalised inputs on the form before the validation refuses the case.
void GearPairDlgTest::refusedCaseStillShowsNormalisedValues() {
    CGearPairDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    typeCase(dlg, {{"pinionTeeth", "10"},
                   {"motorTorque", "-50"},
                   {"centerDistanceMm", "100"},
                   {"inputSpeedRpm", "0"}});
    ModalAnswers answers(&dlg);
    button(dlg, "calculateButton")->click();

    QCOMPARE(edit(dlg, "pinionTeeth")->text(), QStringLiteral("18"));
    QCOMPARE(edit(dlg, "motorTorque")->text(), QStringLiteral("50"));
    QCOMPARE(edit(dlg, "centerDistanceMm")->text(), QStringLiteral("116"));
    // First what the derivation changed, then why the case is refused.
    QCOMPARE(answers.messages.size(), 2);
    QCOMPARE(answers.messages[0],
             QStringLiteral(
                 "Le calcul a modifié 3 entrées du formulaire :\n\n"
                 "• « Nombre de dents » (Roue motrice, Définition, pinionTeeth) : 10 → 18 (18 "
                 "dents au minimum)\n"
                 "• « Entraxe [mm] » (Transmission, Définition, centerDistanceMm) : 100 → 116 "
                 "(entraxe minimal)\n"
                 "• « Couple moteur [N·m] » (Transmission, Définition, motorTorque) : -50 → 50 "
                 "(valeur absolue)"));
    QVERIFY2(answers.messages[1].contains("« Vitesse entrée [rpm] »"),
             qPrintable(answers.messages[1]));
    QVERIFY(answers.progressLabels.isEmpty());
    QVERIFY(answers.saveDialogs.isEmpty());
    QCOMPARE(dlg.focusWidget(), edit(dlg, "inputSpeedRpm"));
}

// Two runs in a row answered through the save dialog write what the command line writes for the
// same inputs, byte for byte: the second run starts from a fresh workspace. The dialog opens in
// the folder the program started from, then where the user last saved.
void GearPairDlgTest::savedRunMatchesCommandLine() {
    const QString folder = scratch("saved");
    QStringList arguments = {"run", "-o", folder + "/cli"};
    for (const auto& [key, text] : kSmallCase)
        arguments << "--set" << QString::fromLatin1(key) + "=" + QString(text).replace(',', '.');
    QProcess cli;
    cli.start(QStringLiteral(KINEVAR_CLI), arguments);
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);

    CGearPairDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    int emitted = 0;
    connect(&dlg, &CGearPairDlg::resultsAvailable,
            [&](const DerivedModel& model, std::shared_ptr<const RunHistories> histories) {
                ++emitted;
                QCOMPARE(model.gearCase().motorTorque, 120.0);
                QVERIFY(histories && histories->stepCount > 2 && histories->displacement);
            });
    typeCase(dlg, kSmallCase);
    for (const QString& base : {folder + "/gui", folder + "/gui2"}) {
        ModalAnswers answers(&dlg);
        answers.saveAs = base;
        button(dlg, "calculateButton")->click();
        // The torque typed negative is made positive, which the first run says; the second
        // starts from the form as the first left it.
        if (base.endsWith("2"))
            QCOMPARE(answers.messages, QStringList());
        else
            QCOMPARE(answers.messages,
                     QStringList{"Le calcul a modifié une entrée du formulaire :\n\n• « Couple "
                                 "moteur [N·m] » (Transmission, Définition, motorTorque) : -120 "
                                 "→ 120 (valeur absolue)"});
        QCOMPARE(answers.saveDialogs.size(), 1);
        QCOMPARE(answers.saveDialogs[0].title, QStringLiteral("Sauvegarder solution"));
        QCOMPARE(answers.saveDialogs[0].filters,
                 (QStringList{"Fichier de solution (*.txt)", "Tous (*.*)"}));
        QCOMPARE(answers.saveDialogs[0].selectedFilter,
                 QStringLiteral("Fichier de solution (*.txt)"));
        QVERIFY(!answers.saveDialogs[0].confirmsOverwrite);
        QCOMPARE(answers.saveDialogs[0].folder,
                 base.endsWith("2") ? folder : QDir::currentPath());  // the first save here
        QVERIFY(!QFile::exists(base));  // the chosen name is only a base
        const QStringList expected = resultFiles(folder + "/cli");
        const QStringList written = resultFiles(base);
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(fileBytes(written[i]) == fileBytes(expected[i]), qPrintable(written[i]));
    }
    QCOMPARE(emitted, 2);
    QCOMPARE(edit(dlg, "motorTorque")->text(), QStringLiteral("120"));
    QVERIFY(dlg.findChild<QWidget*>()->isEnabled());
}

// A file that cannot be written is named in the message, and none of the four files appears.
void GearPairDlgTest::writeErrorNamesTheFile() {
    const QString folder = scratch("blocked");
    QDir(folder).mkpath("base_vit.txt");  // a folder where a result file should go
    CGearPairDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    typeCase(dlg, kSmallCase);
    ModalAnswers answers(&dlg);
    answers.saveAs = folder + "/base";
    button(dlg, "calculateButton")->click();

    QCOMPARE(answers.messages.size(), 2);  // the torque made positive, then the failure
    QVERIFY2(answers.messages[1].contains(folder + "/base_vit.txt"),
             qPrintable(answers.messages[1]));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void GearPairDlgTest::cancelWritesNothing_data() {
    QTest::addColumn<bool>("inProgress");
    QTest::addColumn<int>("resultsEmitted");
    // The worker waits at its first report until the progress dialog is answered (see
    // ModalAnswers): "Annuler" always finds the run unfinished, even a short one.
    QTest::newRow("progress dialog") << true << 0;
    QTest::newRow("save dialog") << false << 1;
}

// Cancelling writes no file, shows no message, and leaves the form ready for the next run. The
// progress dialog shows once, and a cancelled one does not come back while the worker stops.
void GearPairDlgTest::cancelWritesNothing() {
    QFETCH(bool, inProgress);
    QFETCH(int, resultsEmitted);

    const QString folder = scratch(QTest::currentDataTag());
    CGearPairDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    int emitted = 0;
    connect(&dlg, &CGearPairDlg::resultsAvailable, [&emitted] { ++emitted; });
    edit(dlg, "turnCount")->setText("1");
    ModalAnswers answers(&dlg);
    answers.cancelProgress = inProgress;
    answers.saveAs = inProgress ? folder + "/unwanted" : QString();  // were the cancel lost
    button(dlg, "calculateButton")->click();

    QCOMPARE(answers.progressLabels, QStringList{QStringLiteral("Calcul en cours…")});
    QCOMPARE(answers.saveDialogs.size(), inProgress ? 0 : 1);
    QCOMPARE(answers.messages, QStringList());
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(emitted, resultsEmitted);
    QVERIFY(button(dlg, "calculateButton")->isEnabled());
    QVERIFY(dlg.isVisible());
}

void GearPairDlgTest::keyboardClosesTheForm_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter, fields parse")
        << int(Qt::Key_Return) << "3" << true << int(QDialog::Accepted);
    QTest::newRow("Enter, field refused") << int(Qt::Key_Return) << "3a" << false << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << "3a" << true << int(QDialog::Rejected);
}

void GearPairDlgTest::keyboardClosesTheForm() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, closes);
    QFETCH(int, result);

    CGearPairDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QLineEdit* module = edit(dlg, "moduleMm");
    module->setText(text);
    module->setFocus();
    ModalAnswers answers(&dlg);
    QTest::keyClick(module, Qt::Key(key));
    QCOMPARE(dlg.isVisible(), !closes);
    QCOMPARE(answers.messages.size(), closes ? 0 : 1);
    if (closes) QCOMPARE(dlg.result(), result);
    if (result == QDialog::Accepted) QCOMPARE(dlg.gearCase().moduleMm, 3.0);
}

void GearPairDlgTest::f1OpensTheAboutBox() {
    CGearPairDlg dlg;
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    auto* about = dlg.findChild<QAction*>("aboutAction");
    QCOMPARE(about->text(), QStringLiteral("&À propos de Kinevar 1.0..."));
    QStringList menu;
    for (const QAction* action : dlg.actions())
        menu << (action->isSeparator() ? QStringLiteral("--") : action->text());
    QCOMPARE(menu, (QStringList{"&Ouvrir un cas…", "&Enregistrer le cas…", "&Modèle d'engrènement…",
                                "&Balayage en vitesse…", "&Comparer…", "&Rapport de calcul…", "--",
                                "&À propos de Kinevar 1.0..."}));
    QCOMPARE(dlg.contextMenuPolicy(), Qt::ActionsContextMenu);

    ModalAnswers answers(&dlg);
    QTest::keyClick(&dlg, Qt::Key_F1);
    QCOMPARE(answers.otherDialogs, QStringList{QStringLiteral("À propos de Kinevar 1.0")});
}

void GearPairDlgTest::openCase_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("messageParts");  // empty: opened
    QTest::addColumn<QStringList>("shown");         // key=text of some fields afterwards
    const QString defaultPoints =
        QString::fromStdString(fieldValueText(GearPairCase{}, "pointsPerTurn"));
    const QStringList unchanged = {"turnCount=7", "pointsPerTurn=400", "motorTorque=100"};
    QTest::newRow("keys given, the others default")
        << QByteArray("# essai\nturnCount = 3\nmotorTorque = 80.5\n") << QStringList()
        << QStringList{"turnCount=3", "motorTorque=80.5", "pointsPerTurn=" + defaultPoints};
    QTest::newRow("unknown key") << QByteArray("turnCount = 3\nmotorTorq = 80\n")
                                 << QStringList{"Clé inconnue « motorTorq »", "ligne 2",
                                                "« motorTorque »"}
                                 << unchanged;
    QTest::newRow("wrong type") << QByteArray("\n\nturnCount = \"deux\"\n")
                                << QStringList{"« turnCount »", "ligne 3"} << unchanged;
    QTest::newRow("not a number") << QByteArray("motorTorque = nan\n")
                                  << QStringList{"« motorTorque »", "ligne 1"} << unchanged;
    QTest::newRow("not TOML") << QByteArray("turnCount = 3\nturnCount = = 4\n")
                              << QStringList{"ligne 2"} << unchanged;
}

// Ctrl+O: a good file fills the form over the default values; a file with an error is reported
// with its key and line, and the form keeps what was typed.
void GearPairDlgTest::openCase() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, messageParts);
    QFETCH(QStringList, shown);
    const QString path = scratch("open") + "/" + QTest::currentDataTag() + ".toml";
    writeText(path, text);
    CGearPairDlg dlg;
    showActive(dlg);
    typeCase(dlg, {{"turnCount", "7"}, {"pointsPerTurn", "400"}});

    ModalAnswers answers(&dlg);
    answers.saveAs = path;
    QTest::keyClick(&dlg, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(answers.saveDialogs.size(), 1);
    QCOMPARE(answers.saveDialogs[0].title, QStringLiteral("Ouvrir un cas"));
    QCOMPARE(answers.saveDialogs[0].filters, (QStringList{"Cas Kinevar (*.toml)", "Tous (*.*)"}));
    QCOMPARE(answers.messages.size(), messageParts.isEmpty() ? 0 : 1);
    for (const QString& part : messageParts)
        QVERIFY2(answers.messages[0].contains(part), qPrintable(answers.messages[0]));
    for (const QString& field : shown) {
        const QStringList keyText = field.split('=');
        QCOMPARE(edit(dlg, qPrintable(keyText[0]))->text(), keyText[1]);
    }
}

void GearPairDlgTest::saveCase_data() {
    QTest::addColumn<QString>("torque");   // typed before saving
    QTest::addColumn<QString>("answer");   // typed into the save dialog, under the scratch folder
    QTest::addColumn<QString>("written");  // the file expected, or empty
    QTest::addColumn<QString>("message");  // part of the message expected, or empty
    QTest::newRow("a name without suffix") << "-120"
                                           << "essai"
                                           << "essai.toml"
                                           << "";
    QTest::newRow("a file where a folder should be") << "-120"
                                                     << "bloc/cas.toml"
                                                     << ""
                                                     << "bloc/cas.toml";
    QTest::newRow("a field that does not parse") << "x"
                                                 << ""
                                                 << ""
                                                 << "« x »";
}

// Ctrl+S writes the form as a case file that opens again to the same form, or nothing at all.
void GearPairDlgTest::saveCase() {
    QFETCH(QString, torque);
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(QString, message);
    const QString folder = scratch(QStringLiteral("save/") + QTest::currentDataTag());
    writeText(folder + "/bloc", "a file, not a folder");
    CGearPairDlg dlg;
    showActive(dlg);
    typeCase(dlg, kSmallCase);
    edit(dlg, "motorTorque")->setText(torque);

    {
        ModalAnswers answers(&dlg);
        answers.saveAs = answer.isEmpty() ? QString() : folder + "/" + answer;
        QTest::keyClick(&dlg, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(answers.saveDialogs.size(), answer.isEmpty() ? 0 : 1);
        if (!answer.isEmpty())
            QCOMPARE(answers.saveDialogs[0].title, QStringLiteral("Enregistrer le cas"));
        QCOMPARE(answers.messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(answers.messages[0].contains(message), qPrintable(answers.messages[0]));
    }
    QStringList expectedFiles = {"bloc"};
    if (!written.isEmpty()) expectedFiles << written;
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expectedFiles);
    if (written.isEmpty()) return;

    QCOMPARE(fileBytes(folder + "/" + written),
             QByteArray::fromStdString(caseFileText(dlg.gearCase())));
    CGearPairDlg reopened;  // through its context menu
    ModalAnswers reopening(&reopened);
    reopening.saveAs = folder + "/" + written;
    reopened.findChild<QAction*>("openCaseAction")->trigger();
    QCOMPARE(reopening.messages, QStringList());
    dlg.UpdateData(false);  // "0,05" as typed shows as "0.05"
    QCOMPARE(fieldTexts(reopened), fieldTexts(dlg));
    QCOMPARE(edit(reopened, "motorTorque")->text(), QStringLiteral("-120"));
}

void GearPairDlgTest::meshModelDialogChecks_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("message");  // empty: accepted
    QTest::addColumn<QString>("focused");  // the field that gets the focus when refused
    const int periodic = int(MeshModelKind::Periodic);
    const QString rho =
        "« Rapport des raideurs en contact simple et double ρ » (Modèle d'engrènement";
    const QString width = "« Largeur des transitions r [pas] » (Modèle d'engrènement";
    QTest::newRow("plausible") << periodic << "0,57"
                               << "0.1"
                               << ""
                               << "";
    QTest::newRow("rho above 1") << periodic << "1.5"
                                 << "0" << rho + ", singleContactRatio) = 1.5 : le rapport"
                                 << "singleContactRatio";
    QTest::newRow("rho zero") << periodic << "0"
                              << "0" << rho + ", singleContactRatio) = 0 : le rapport"
                              << "singleContactRatio";
    QTest::newRow("negative width")
        << periodic << "0.5"
        << "-0.1" << width + ", transitionWidth) = -0.1 : la largeur de transition ne peut pas"
        << "transitionWidth";
    QTest::newRow("width past the next ramp")
        << periodic << "0.5"
        << "0.9" << width + ", transitionWidth) = 0.9 : une transition plus large que 0."
        << "transitionWidth";
    QTest::newRow("text") << periodic << "abc"
                          << "0" << rho + ") : « abc » n'est pas un nombre"
                          << "singleContactRatio";
    // The classic model reads none of them.
    QTest::newRow("classic") << int(MeshModelKind::Classic) << "1.5"
                             << "0.9"
                             << ""
                             << "";
}

// The dialog's "OK": the texts parse as the form's do, and the periodic model's inputs pass the
// run's own checks, whose messages name the field and the value.
void GearPairDlgTest::meshModelDialogChecks() {
    QFETCH(int, model);
    QFETCH(QString, ratio);
    QFETCH(QString, width);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    CMeshModelDlg dialog(GearPairCase{}, false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    fillMeshModel(dialog, {MeshModelKind(model), ratio, width, true, true});
    // Only the periodic model reads its inputs and takes the fast step.
    const bool periodic = model == int(MeshModelKind::Periodic);
    QCOMPARE(dialog.findChild<QCheckBox*>("fastStep")->isEnabled(), periodic);
    QCOMPARE(dialog.findChild<QLineEdit*>("transitionWidth")->isEnabled(), periodic);
    // Where r is chosen, the dialog says what r = 0 does to K_v at low speed.
    QVERIFY(dialog.findChild<QLabel*>("rectangularWaveNote")
                ->text()
                .contains(QStringLiteral("tend vers 1/ρ")));

    ModalAnswers answers(&dialog);
    dialog.accept();
    QCOMPARE(answers.messages.size(), message.isEmpty() ? 0 : 1);
    QCOMPARE(dialog.isVisible(), !message.isEmpty());
    if (!message.isEmpty()) {
        QVERIFY2(answers.messages[0].startsWith(message), qPrintable(answers.messages[0]));
        QCOMPARE(dialog.focusWidget()->objectName(), focused);
        QCOMPARE(dialog.gearCase().meshModel, MeshModelKind::Classic);  // nothing taken
        return;
    }
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.gearCase().meshModel, MeshModelKind(model));
    QCOMPARE(dialog.gearCase().singleContactRatio, periodic ? 0.57 : 1.5);
    QVERIFY(dialog.gearCase().tensileContact);
    QVERIFY(dialog.fastStep());
}

// Ctrl+M opens the dialog, whose values reach the case, the button, the case file of Ctrl+S and a
// form that opens that file; Escape leaves everything as it was.
void GearPairDlgTest::meshModelTravelsWithTheCase() {
    const QString path = scratch("mesh") + "/periodique.toml";
    CGearPairDlg dlg;
    showActive(dlg);
    {
        ModalAnswers answers(&dlg);
        QTest::keyClick(&dlg, Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(answers.otherDialogs, QStringList{"Modèle d'engrènement"});
        QCOMPARE(dlg.gearCase().meshModel, MeshModelKind::Classic);
    }
    {
        ModalAnswers answers(&dlg);
        answerMeshModel(answers, {MeshModelKind::Periodic, "0.6", "0.2", true, true});
        button(dlg, "meshModelButton")->click();
        QCOMPARE(answers.messages, QStringList());
    }
    QCOMPARE(dlg.gearCase().meshModel, MeshModelKind::Periodic);
    QCOMPARE(dlg.gearCase().singleContactRatio, 0.6);
    QCOMPARE(dlg.gearCase().transitionWidth, 0.2);
    QVERIFY(dlg.gearCase().tensileContact);
    QVERIFY(dlg.fastStep());
    QCOMPARE(button(dlg, "meshModelButton")->text(), QStringLiteral("Engrènement périodique…"));
    {
        ModalAnswers answers(&dlg);
        answers.saveAs = path;
        dlg.findChild<QAction*>("saveCaseAction")->trigger();
    }
    const QByteArray text = fileBytes(path);
    for (const char* line : {"meshModel = \"periodic\"", "singleContactRatio = 0.6",
                             "transitionWidth = 0.2", "tensileContact = true"})
        QVERIFY2(text.contains(line), line);

    CGearPairDlg reopened;
    {
        ModalAnswers answers(&reopened);
        answers.saveAs = path;
        reopened.findChild<QAction*>("openCaseAction")->trigger();
    }
    QCOMPARE(button(reopened, "meshModelButton")->text(),
             QStringLiteral("Engrènement périodique…"));
    QVERIFY(!reopened.fastStep());  // a setting of the window, not of the case
    QStringList shown;
    {
        ModalAnswers answers(&reopened);
        answers.otherDialog = [&shown](QDialog& dialog) {
            shown << dialog.findChild<QComboBox*>("meshModel")->currentText()
                  << dialog.findChild<QLineEdit*>("singleContactRatio")->text()
                  << dialog.findChild<QLineEdit*>("transitionWidth")->text();
            dialog.reject();
        };
        reopened.findChild<QAction*>("meshModelAction")->trigger();
    }
    QCOMPARE(shown, (QStringList{"périodique", "0.6", "0.2"}));
}

void GearPairDlgTest::fastStepAppliesToPeriodicRuns_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("fastStep");
    QTest::addColumn<bool>("fastExpected");
    QTest::newRow("periodic, fast") << int(MeshModelKind::Periodic) << true << true;
    QTest::newRow("periodic, exact") << int(MeshModelKind::Periodic) << false << false;
    QTest::newRow("classic") << int(MeshModelKind::Classic) << true << false;
}

// A run of the window takes the step the dialog set: the fast one for the periodic model only.
void GearPairDlgTest::fastStepAppliesToPeriodicRuns() {
    QFETCH(int, model);
    QFETCH(bool, fastStep);
    QFETCH(bool, fastExpected);
    CGearPairDlg dlg;
    showActive(dlg);
    typeCase(dlg, {{"pointsPerTurn", "400"}, {"turnCount", "1"}});
    {
        ModalAnswers answers(&dlg);
        // The classic model's fast step is greyed: set while periodic, then the model changed.
        answers.otherDialog = [&](QDialog& dialog) {
            fillMeshModel(dialog, {MeshModelKind::Periodic, "0.5", "0", false, fastStep});
            dialog.findChild<QComboBox*>("meshModel")->setCurrentIndex(model);
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
        };
        QTest::keyClick(&dlg, Qt::Key_M, Qt::ControlModifier);
    }
    std::shared_ptr<const RunHistories> shown;
    connect(&dlg, &CGearPairDlg::resultsAvailable,
            [&](const DerivedModel&, std::shared_ptr<const RunHistories> histories) {
                shown = std::move(histories);
            });
    {
        ModalAnswers answers(&dlg);
        button(dlg, "calculateButton")->click();  // the save dialog is cancelled
        QCOMPARE(answers.messages, QStringList());
    }
    QVERIFY(shown);

    const DerivedModel derived = derive(dlg.gearCase()).model;
    CapturingSink dense;
    QCOMPARE(runSimulation(derived, dense, {}, nullptr, StepMethod::Dense), 1);
    if (!fastExpected) {
        QVERIFY(sameHistories(*shown, dense.captured));
        return;
    }
    CapturingSink fast;
    QCOMPARE(runSimulation(derived, fast, {}, nullptr, StepMethod::Fast), 1);
    QVERIFY(sameHistories(*shown, fast.captured));
    QVERIFY(!sameHistories(*shown, dense.captured));
}

QTEST_MAIN(GearPairDlgTest)
#include "gear_pair_dlg_test.moc"
