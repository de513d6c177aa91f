// The font of the windows: "Microsoft Sans Serif" 8 pt, as the form was laid out for. Linux has no
// such font, so it is mapped onto Liberation Sans, which has the same metrics.
#pragma once

#include <QFont>

namespace kinevar {

// Installs the substitutions (once is enough, repeating is harmless) and returns the font.
QFont dialogFont();

}  // namespace kinevar
