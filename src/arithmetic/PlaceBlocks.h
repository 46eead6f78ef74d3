#pragma once
#include "ui/Color.h"
#include "ui/Control.h"

namespace nb::arith {

// The picture of one block of the place-value panel: a unit cube (place 0),
// a rod of ten (1) or a flat of a hundred (2), on the given background; the
// 0 block (`zero`) is the shape's outline alone.
ui::Picture placeBlockPicture(int place, bool zero, int width, int height, ui::Color background);

}  // namespace nb::arith
