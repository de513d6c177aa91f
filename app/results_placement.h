// Where the results window goes on the screen, given the form: beside it, right or left, where
// the screen has room; else beside it once the form has moved to the edge of the screen; else over
// it, with the form raised back above so that it stays in reach.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace kinevar {

struct ResultsPlacement {
    QRect results;                   // frame of the results window
    std::optional<QPoint> formMove;  // new top left of the form's frame, when it has to move
    bool formOnTop = false;          // the results window covers the form
};

// All sizes and rectangles are window frames. The results window gets `preferred` where there is
// room, never less than `minimum` beside the form.
ResultsPlacement placeResults(const QRect& available, const QRect& form, QSize preferred,
                              QSize minimum);

}  // namespace kinevar
