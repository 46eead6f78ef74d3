/*
 * Lays out rows of text page by page, with every vertical position derived from one line height.
 * printLines takes that height from printLineHeight, counts rows down the page and has
 * PrintPageFooter close each page before the next one starts. One PrintRect serves first as the
 * heading band, then as the footer band.
 */
#include "app/Printing.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace nb::app {

std::string printTitle(const std::string& document) { return "RivozudEdi - " + document; }

int printLineHeight(const ui::Font& font, int dpiY) {
    int a = std::abs(static_cast<int>(std::lround(font.size * static_cast<double>(dpiY) / 72.0)));
    return a + (4 * a) / 10;
}

void PrintPageFooter(ui::Printer& p, PrintRect& r, int lineHeight) {
    const int h = p.pageHeight();
    r.top = h - 2 * lineHeight;
    r.bottom = h - lineHeight;
    char text[32];
    std::snprintf(text, sizeof text, "Page %d", p.pageNumber());
    const int x = r.left + (r.right - r.left - p.textWidth(text)) / 2;
    p.textOut(x, r.top, text);
    p.moveTo(0, r.top - 2);
    p.lineTo(r.right, r.top - 2);
}

void printLines(ui::Printer& p, const std::string& title, const std::string& heading,
                const std::vector<std::string>& lines, const ui::Font& font) {
    p.font = font;
    const int a = printLineHeight(font, p.dpiY());
    // A height of zero would divide by zero below, so nothing is printed and no document is begun.
    if (a <= 0) return;
    // With 3000 pixels and a line height of 70 this is 42 - 4 = 38: the first page holds rows 5 to
    // 37, later pages rows 4 to 37.
    const int rowsPerPage = p.pageHeight() / a - 4;
    p.beginDoc(title);
    PrintRect rect{20, a, p.pageWidth(), 2 * a};
    p.textOut(rect.left + (rect.right - rect.left - p.textWidth(heading)) / 2, rect.top, heading);
    int row = 4;
    for (const auto& line : lines) {
        ++row;
        // ">=" and not "==": with four rows a page or fewer, row 5 is already
        // past the end and the page must still break.
        if (row >= rowsPerPage) {
            PrintPageFooter(p, rect, a);
            row = 4;
            p.newPage();
        }
        p.textOut(0, row * a, line);
    }
    PrintPageFooter(p, rect, a);
    p.endDoc();
}

}  // namespace nb::app
