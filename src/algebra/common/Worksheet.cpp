#include "algebra/common/Worksheet.h"

namespace nb::alg {

std::string Worksheet::text() const {
    std::string t;
    appendText(t);
    return t;
}

void Worksheet::appendText(std::string& out) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i) out += "\r\n";
        out += lines_[i];
    }
}

void Worksheet::setText(const std::string& text) {
    lines_.clear();
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines_.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    // A text that ends with a line break has an empty last line: the pupil who
    // presses Return at the end of the worksheet keeps the new line.
    if (!text.empty()) lines_.push_back(cur);
}

std::string Worksheet::line(int i) const {
    if (i < 0 || i >= static_cast<int>(lines_.size())) return {};
    return lines_[static_cast<std::size_t>(i)];
}

bool Worksheet::replaceLine(int i, const std::string& text) {
    if (i < 0) return false;
    const auto at = static_cast<std::size_t>(i);
    if (at < lines_.size()) {
        if (lines_[at] == text) return false;
        lines_[at] = text;
        return true;
    }
    // A line past the end adds a line break at least, unless the worksheet
    // was empty and only an empty first line comes.
    const bool changed = !lines_.empty() || at > 0 || !text.empty();
    lines_.resize(at + 1);
    lines_[at] = text;
    return changed;
}

}  // namespace nb::alg
