#include "window_beside_form.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "results_placement.h"

namespace kinevar {

bool placeBesideForm(QWidget& form, QWidget& window) {
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (!screen) return false;
    // The window has no frame yet: it will get the same decorations as the form.
    const QRect formFrame = form.frameGeometry();
    const QSize decorations = formFrame.size() - form.geometry().size();
    const ResultsPlacement placement =
        placeResults(screen->availableGeometry(), formFrame, window.size() + decorations,
                     window.minimumSizeHint() + decorations);
    if (placement.formMove) form.move(*placement.formMove);
    window.resize(placement.results.size() - decorations);
    window.move(placement.results.topLeft());
    return placement.formOnTop;
}

}  // namespace kinevar
