// A picture of the form: an SVG resource shown at 1:1, centred in its control. A control smaller
// than its picture grows about its centre, so a picture is never cut off.
#pragma once

#include <QLabel>

#include "dialog_units.h"
#include "form_template.h"

namespace kinevar {

QLabel* makePictureControl(QWidget* parent, const FormPicture& picture, const DialogUnits& units);

}  // namespace kinevar
