#include "results_window_link.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "gear_pair_dlg.h"
#include "plot/results_window.h"
#include "report/result_reader.h"

namespace kinevar {

ResultsWindowLink::ResultsWindowLink(CGearPairDlg& form) : form_(form) {
    connect(&form, &CGearPairDlg::resultsAvailable, this, &ResultsWindowLink::showRun);
}

ResultsWindowLink::~ResultsWindowLink() = default;

void ResultsWindowLink::showRun(const GearPairCase& derivedCase,
                                std::shared_ptr<const RunHistories> histories,
                                const QString& savedBase) {
    const bool first = !window_;
    if (first) window_ = std::make_unique<ResultsWindow>();
    // Exported charts go next to the saved files, under their name.
    window_->showRun(resultsFromRun(derivedCase, *histories), derivedCase,
                     savedBase.isEmpty() ? QString() : QFileInfo(savedBase).fileName());
    if (first) placeBesideForm();
    window_->show();
    window_->raise();
}

// To the right of the form when the screen has room, else over its right part.
void ResultsWindowLink::placeBesideForm() {
    const QScreen* screen = form_.screen() ? form_.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QRect form = form_.frameGeometry();
    QSize size = window_->size().boundedTo(available.size());
    int x = form.right() + 1;
    if (x + size.width() > available.right()) x = available.right() - size.width() + 1;
    x = std::max(x, available.left());
    window_->resize(size);
    window_->move(x, std::max(form.top(), available.top()));
}

}  // namespace kinevar
