// "Comparer…": runs or sweeps side by side. The runs saved since the window opened and the sweep
// of the sweep window are offered, with any saved run or sweep chosen among the files; the
// comparison opens in a window of its own, as kinevar-plot --compare draws it.
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>

#include "files/atomic_file.h"
#include "gear_pair_dlg.h"
#include "plot/comparison_window.h"
#include "plot/recent_folder.h"
#include "sweep/sweep_files.h"
#include "sweep_window.h"

namespace kinevar {
namespace {

// The base of a result file: "essai_dep.txt" or "essai_sweep.json" gives "essai".
QString baseOfFile(const QString& path) {
    for (const QLatin1String suffix :
         {QLatin1String("_dep.txt"), QLatin1String("_vit.txt"), QLatin1String("_acc.txt"),
          QLatin1String("_sommaire.txt"), QLatin1String("_cas.toml"), QLatin1String("_sweep.json"),
          QLatin1String("_sweep.csv")})
        if (path.endsWith(suffix)) return path.left(path.size() - suffix.size());
    return path;
}

void addChoice(QListWidget& list, const QString& text, const QString& base, bool checked) {
    auto* item = new QListWidgetItem(text, &list);
    item->setData(Qt::UserRole, base);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

void CGearPairDlg::setUpComparison() {
    addCommand(QStringLiteral("&Comparer…"), QStringLiteral("compareAction"),
               QKeySequence(Qt::CTRL | Qt::Key_K), [this] { OnCompare(); });
    connect(this, &CGearPairDlg::resultsAvailable, this,
            [this](const DerivedModel&, std::shared_ptr<const RunHistories>, const QString& base) {
                if (!base.isEmpty() && !savedRuns_.contains(base)) savedRuns_.append(base);
            });
}

void CGearPairDlg::OnCompare() {
    // The sweep of the sweep window, written to a folder of its own for as long as it is shown.
    auto sweepFolder = std::make_shared<QTemporaryDir>();
    QString sweepBase;
    // Only a sweep that holds points and is not running: its files are then whole.
    const SweepWindow* sweeps = sweepWindow();
    if (sweeps && sweeps->plan() && !sweeps->running() &&
        sweeps->result().curves.size() == sweeps->plan()->curves.size() &&
        finishedPointCount(sweeps->result()) > 0 && sweepFolder->isValid()) {
        sweepBase = sweepFolder->filePath(QStringLiteral("balayage"));
        try {
            writeSweepFiles(QFile::encodeName(sweepBase).toStdString(), *sweeps->plan(),
                            sweeps->result());
        } catch (const FileWriteError&) {
            sweepBase.clear();
        }
    }

    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Comparer des calculs ou des balayages"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral(
        "Cochez au moins deux calculs, ou deux balayages : le premier sert de référence.")));
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("comparedList"));
    for (const QString& base : savedRuns_)
        addChoice(*list, QStringLiteral("Calcul : %1").arg(base), base, true);
    if (!sweepBase.isEmpty())
        addChoice(*list, QStringLiteral("Balayage de la fenêtre de balayage"), sweepBase, false);
    layout->addWidget(list);
    auto* add = new QPushButton(QStringLiteral("Ajouter des fichiers…"), &dialog);
    add->setObjectName(QStringLiteral("addComparedFiles"));
    connect(add, &QPushButton::clicked, &dialog, [&dialog, list] {
        const QStringList files = QFileDialog::getOpenFileNames(
            &dialog, QStringLiteral("Calculs ou balayages enregistrés"), recentFolder(),
            QStringLiteral("Calculs et balayages (*_dep.txt *_sweep.json);;Tous (*)"), nullptr,
            QFileDialog::DontUseNativeDialog);
        for (const QString& file : files) {
            rememberFolderOf(file);
            const QString base = baseOfFile(file);
            addChoice(*list, base, base, true);
        }
    });
    layout->addWidget(add);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(600, 360);
    if (dialog.exec() != QDialog::Accepted) return;

    std::vector<std::string> bases;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            bases.push_back(
                QFile::encodeName(list->item(i)->data(Qt::UserRole).toString()).toStdString());
    try {
        auto* window = new ComparisonWindow(loadComparedBases(bases), this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // The sweep's files stay until the window that read them is closed.
        connect(window, &QObject::destroyed, [sweepFolder] {});
        window->show();
    } catch (const CompareError& problem) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(problem.what()));
    } catch (const ResultMemoryError& problem) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(problem.what()));
    }
}

}  // namespace kinevar
