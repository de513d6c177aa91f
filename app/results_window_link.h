// The results window beside the form: opened after the first completed run (or the first point
// of a sweep run again) and showing the latest from then on. Placed once, beside the form where
// the screen has room (see results_placement.h).
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "mesh/derived_model.h"
#include "sim/run_histories.h"

namespace kinevar {

class CGearPairDlg;
class ResultsWindow;

class ResultsWindowLink : public QObject {
    Q_OBJECT

public:
    explicit ResultsWindowLink(CGearPairDlg& form);
    ~ResultsWindowLink() override;

    // The window, or nullptr before the first run.
    ResultsWindow* window() const { return window_.get(); }

private:
    // `runName` titles the window and names its exported charts (empty: "kinevar").
    void showRun(const DerivedModel& model, std::shared_ptr<const RunHistories> histories,
                 const QString& runName);

    CGearPairDlg& form_;
    std::unique_ptr<ResultsWindow> window_;
    bool formOnTop_ = false;  // the screen has no room beside the form
};

}  // namespace kinevar
