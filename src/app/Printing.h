#pragma once
// Printing a list of text lines: a heading on the first page, one line per
// row, a page footer "Page n" under a rule at the bottom of every page. The
// task editor, the main menu and the algebra tutors' worksheets print so.
#include <string>
#include <vector>

#include "ui/Printer.h"

namespace nb::app {

// Edges in printer pixels; the footer reads left and right and sets top and
// bottom to the band it wrote in.
struct PrintRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The title of a printout, which the print queue shows and the PDF written
// for it is named after: "RivozudEdi - " and the name of the document
// printed. Every printout is titled so, each after its own document.
std::string printTitle(const std::string& document);

// Line height: the font size at the printer's vertical resolution, plus 40 %.
int printLineHeight(const ui::Font& font, int dpiY);

// "Page %d" with the current page number, centred between r.left and r.right
// in the band from pageHeight - 2h to pageHeight - h, and a rule from x = 0 to
// r.right two pixels above that band.
void PrintPageFooter(ui::Printer& p, PrintRect& r, int lineHeight);

// Prints one document titled `title`: `heading` centred on the first page,
// then the lines from row 5 (row 4 on later pages), a footer on every page.
// A page ends before the row (page height / line height) - 4 is reached; when
// that leaves no room, every line gets a page of its own.
void printLines(ui::Printer& p, const std::string& title, const std::string& heading,
                const std::vector<std::string>& lines, const ui::Font& font);

}  // namespace nb::app
