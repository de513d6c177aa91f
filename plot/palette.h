// Colours of the charts: one per body, the same in every chart, and a red and a grey for the
// reference lines.
#pragma once

#include <QColor>

namespace kinevar::palette {

// Blue for the pinion, orange for the wheel, green for the motor, purple for the load; the light
// shades draw a body's second curve.
inline const QColor pinion{31, 119, 180};
inline const QColor pinionLight{120, 180, 225};
inline const QColor wheel{255, 127, 14};
inline const QColor wheelLight{250, 180, 110};
inline const QColor motor{44, 160, 44};
inline const QColor load{148, 103, 189};
inline const QColor force = pinion;
inline const QColor reference{214, 39, 40};
inline const QColor secondReference{90, 90, 90};

// One colour per run or sweep set side by side, in turn, and its name for the chart's text.
inline const QColor compared[] = {
    pinion, wheel, motor, load, QColor(140, 86, 75), QColor(227, 119, 194)};
inline const char* const comparedNames[] = {"bleu", "orange", "vert", "violet", "brun", "rose"};

}  // namespace kinevar::palette
