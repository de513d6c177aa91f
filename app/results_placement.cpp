#include "results_placement.h"

#include <algorithm>

namespace kinevar {

ResultsPlacement placeResults(const QRect& available, const QRect& form, QSize preferred,
                              QSize minimum) {
    preferred = preferred.expandedTo(minimum).boundedTo(available.size());
    const int height = preferred.height();
    const int top = std::clamp(form.top(), available.top(), available.bottom() + 1 - height);
    const auto beside = [&](int x, int room) {
        return QRect(x, top, std::min(preferred.width(), room), height);
    };

    ResultsPlacement placement;
    const int roomRight = available.right() - form.right();
    const int roomLeft = form.left() - available.left();
    if (roomRight >= minimum.width()) {
        placement.results = beside(form.right() + 1, roomRight);
    } else if (roomLeft >= minimum.width()) {
        placement.results = beside(form.left() - std::min(preferred.width(), roomLeft), roomLeft);
    } else if (const int room = available.width() - form.width(); room >= minimum.width()) {
        placement.formMove = QPoint(available.left(), form.top());
        placement.results = beside(available.left() + form.width(), room);
    } else {
        placement.results = beside(available.right() + 1 - preferred.width(), preferred.width());
        placement.formOnTop = true;
    }
    return placement;
}

}  // namespace kinevar
