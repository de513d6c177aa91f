#include "results_window_link.h"

#include <QFileInfo>

#include "gear_pair_dlg.h"
#include "plot/results_window.h"
#include "report/result_reader.h"
#include "window_beside_form.h"

namespace kinevar {

ResultsWindowLink::ResultsWindowLink(CGearPairDlg& form) : form_(form) {
    // Exported charts go next to the saved files, under their name.
    connect(&form, &CGearPairDlg::resultsAvailable, this,
            [this](const DerivedModel& model, std::shared_ptr<const RunHistories> histories,
                   const QString& savedBase) {
                showRun(model, std::move(histories),
                        savedBase.isEmpty() ? QString() : QFileInfo(savedBase).fileName());
            });
    connect(&form, &CGearPairDlg::pointResultsAvailable, this, &ResultsWindowLink::showRun);
}

ResultsWindowLink::~ResultsWindowLink() = default;

void ResultsWindowLink::showRun(const DerivedModel& model,
                                std::shared_ptr<const RunHistories> histories,
                                const QString& runName) {
    const bool first = !window_;
    if (first) window_ = std::make_unique<ResultsWindow>();
    window_->showRun(resultsFromRun(model, *histories), model, runName);
    if (first) formOnTop_ = placeBesideForm(form_, *window_);
    window_->show();
    window_->raise();
    if (formOnTop_) {
        // The results window covers the form: the form comes back above it, ready for the next
        // run, and the results are a click away.
        form_.raise();
        form_.activateWindow();
    }
}

}  // namespace kinevar
