#pragma once
// Page footer of printed worksheets and tasks: "Page %d" centred at the bottom
// of the page under a rule.
#include "ui/Control.h"
#include "ui/Printer.h"

namespace nb::alg {

// Only the rectangle's left and right edges are read; its top and bottom become
// the footer band, from page height - 2h to page height - h. The rule runs from
// x = 0 to the right edge two pixels above the band.
void PrintPageFooter(nb::ui::Printer& printer, nb::ui::Rect& rect, int lineHeight);

}  // namespace nb::alg
