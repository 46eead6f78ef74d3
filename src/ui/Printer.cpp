/*
 * Records drawing calls instead of printing them: between beginDoc and endDoc, text and lines
 * become Op records on the last page of current_, and endDoc moves the whole document into docs_.
 * Outside a document nothing is recorded, though lineTo still moves the pen; abort drops the
 * unfinished pages.
 */
#include "ui/Printer.h"

#include "ui/Utf8.h"

namespace nb::ui {

std::vector<std::string> RecordingPrinter::Page::texts() const {
    std::vector<std::string> out;
    for (const auto& op : ops)
        if (op.kind == Op::Text) out.push_back(op.text);
    return out;
}

void RecordingPrinter::beginDoc(const std::string& title) {
    // Starts with one page, so pages.back() is valid whenever printing_ is set.
    current_ = Document{title, {Page{}}};
    printing_ = true;
}

void RecordingPrinter::newPage() {
    if (printing_) current_.pages.push_back(Page{});
}

void RecordingPrinter::endDoc() {
    if (!printing_) return;
    printing_ = false;
    docs_.push_back(std::move(current_));
    current_ = {};
}

void RecordingPrinter::abort() {
    printing_ = false;
    current_ = {};
}

void RecordingPrinter::textOut(int x, int y, const std::string& text) {
    if (printing_) current_.pages.back().ops.push_back({Op::Text, x, y, x, y, text, font});
}

// A fixed advance of 0.6 of the font height, which is size points at the printer's resolution.
int RecordingPrinter::textWidth(const std::string& text) {
    return utf8::length(text) * textHeight(text) * 6 / 10;
}

// Size 12 at 600 dpi gives 12 * 600 / 72 = 100 pixels.
int RecordingPrinter::textHeight(const std::string&) { return font.size * dpi_ / 72; }

void RecordingPrinter::lineTo(int x, int y) {
    if (printing_) current_.pages.back().ops.push_back({Op::Line, penX_, penY_, x, y, {}, font});
    penX_ = x;
    penY_ = y;
}

}  // namespace nb::ui
