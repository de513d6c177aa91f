// Where the results window goes beside the form, on screens of the usual sizes.
#include "results_placement.h"

#include <gtest/gtest.h>

namespace kinevar {
namespace {

enum class Side { Right, Left, FormMoved, Over };

TEST(ResultsPlacementTest, BesideTheFormWhereTheScreenHasRoom) {
    const QSize form(957, 741);  // the form's frame
    const QSize preferred(1480, 860);
    const QSize minimum(778, 208);
    const struct {
        const char* name;
        QRect available;
        QPoint formAt;
        Side side;
        int width;
    } cases[] = {
        {"wide screen, form centred", {0, 0, 3840, 2100}, {1300, 679}, Side::Right, 1480},
        {"room right, less than preferred", {0, 0, 2560, 1400}, {801, 300}, Side::Right, 802},
        {"form at the right edge", {0, 0, 1920, 1050}, {963, 100}, Side::Left, 963},
        {"form centred on 1920", {0, 0, 1920, 1050}, {481, 150}, Side::FormMoved, 963},
        {"second screen, panel on top", {1920, 40, 1920, 1040}, {2400, 60}, Side::FormMoved, 963},
        {"1280 x 1024", {0, 0, 1280, 1024}, {161, 141}, Side::Over, 1280},
        {"smaller than the form", {0, 0, 800, 600}, {0, 0}, Side::Over, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect formFrame(c.formAt, form);
        const ResultsPlacement placed = placeResults(c.available, formFrame, preferred, minimum);
        const QRect formAfter(placed.formMove.value_or(c.formAt), form);
        EXPECT_EQ(placed.formMove.has_value(), c.side == Side::FormMoved);
        EXPECT_EQ(placed.formOnTop, c.side == Side::Over);
        EXPECT_EQ(placed.results.width(), c.width);
        EXPECT_EQ(placed.results.height(), std::min(860, c.available.height()));
        EXPECT_TRUE(c.available.contains(placed.results));
        if (c.side == Side::Over) continue;
        EXPECT_TRUE(c.available.contains(formAfter));
        EXPECT_FALSE(placed.results.intersects(formAfter));
        EXPECT_EQ(placed.results.top(), formAfter.top());  // side by side, tops aligned
        if (c.side == Side::Left)
            EXPECT_EQ(placed.results.right() + 1, formAfter.left());
        else
            EXPECT_EQ(placed.results.left(), formAfter.right() + 1);
    }
}

}  // namespace
}  // namespace kinevar
