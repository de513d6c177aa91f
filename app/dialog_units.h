// Dialog units: the form's positions and sizes are given in units of the dialog font, a quarter
// of its average character width across and an eighth of its height down, so the layout follows
// the font.
#pragma once

#include <QFont>
#include <QRect>

namespace kinevar {

// A rectangle in dialog units: left, top, width, height.
struct DluRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int toPixelsX(int dluX) const;
    int toPixelsY(int dluY) const;
    // Each edge is converted on its own, so rectangles that touch in dialog units still touch.
    QRect toPixels(const DluRect& rect) const;

private:
    int baseX_;  // average character width [px]
    int baseY_;  // character height [px]
};

}  // namespace kinevar
