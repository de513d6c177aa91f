// The figures a sweep's point shows on hover, for the points whose response is subharmonic.
#include <gtest/gtest.h>

#include "sweep_text.h"

namespace kinevar {
namespace {

TEST(SweepTextTest, AHoveredPointSaysWhenItsResponseIsSubharmonic) {
    PointResult p;
    p.outcome = PointOutcome::Done;
    p.converged = true;
    p.windows = 7;
    p.periodMeshes = 1;
    EXPECT_FALSE(
        pointFiguresText(SweepDirection::Up, p).contains(QStringLiteral("sous-harmonique")));
    p.periodMeshes = 2;
    EXPECT_TRUE(pointFiguresText(SweepDirection::Up, p)
                    .contains(QStringLiteral("Réponse sous-harmonique : elle se répète tous les 2 "
                                             "engrènements")));
}

}  // namespace
}  // namespace kinevar
