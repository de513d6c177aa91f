// Puts a window of the program beside the form on the form's screen, as placeResults decides.
#pragma once

class QWidget;

namespace kinevar {

// Resizes and moves `window`, not yet shown, beside `form` (moving the form when the screen asks
// for it). True when the screen has no room and `window` covers the form.
bool placeBesideForm(QWidget& form, QWidget& window);

}  // namespace kinevar
