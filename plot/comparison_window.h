// Runs or sweeps compared, in a window: a tab per overlaid chart and one with the table of their
// figures side by side, as kinevar-plot --compare writes them.
#pragma once

#include <QWidget>

#include "plot/compared_bases.h"

class QTabWidget;

namespace kinevar {

class ComparisonWindow : public QWidget {
    Q_OBJECT

public:
    explicit ComparisonWindow(const ComparedBases& compared, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }

private:
    QTabWidget* tabs_;
};

}  // namespace kinevar
