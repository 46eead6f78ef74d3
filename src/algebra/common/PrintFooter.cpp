/*
 * Turns the caller's rectangle into the footer band, keeping its left and width, then prints the
 * page number and rule.
 */
#include "algebra/common/PrintFooter.h"

#include <string>

namespace nb::alg {

void PrintPageFooter(nb::ui::Printer& printer, nb::ui::Rect& rect, int lineHeight) {
    const int pageHeight = printer.pageHeight();
    const int top = pageHeight - 2 * lineHeight;
    const int bottom = pageHeight - lineHeight;
    const int right = rect.left + rect.width;
    rect.top = top;
    rect.height = bottom - top;
    const std::string text = "Page " + std::to_string(printer.pageNumber());
    // Width 100 and text 40 indent by 30; wider text starts left of the rectangle.
    const int x = rect.left + (rect.width - printer.textWidth(text)) / 2;
    printer.textOut(x, top, text);
    printer.moveTo(0, top - 2);
    printer.lineTo(right, top - 2);
}

}  // namespace nb::alg
